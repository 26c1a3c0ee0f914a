// SPDX-License-Identifier: MIT
// The window icon over the pixels compiled into the program.
#include "app/windowicon.h"

#include <QImage>
#include <QPixmap>

namespace windowicon {

QIcon icon()
{
    // QIcon::addFile would probe the image format plug-ins and decode every size before
    // the first frame; a pixmap of the premultiplied pixels shares them as they are.
    QIcon icon;
    for (const Picture& picture : kPictures) {
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.size, picture.size,
                           picture.size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace windowicon

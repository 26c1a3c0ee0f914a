// SPDX-License-Identifier: MIT
// The window icon over the prepared pictures in the program's resources.
#include "app/windowicon.h"

#include <QStringList>

#include "app/identity.h"
#include "platform/preparedpicture.h"

namespace windowicon {

QIcon icon()
{
    QStringList pictures;
    for (int size : identity::kIconSizes)
        pictures.append(QStringLiteral(":/icons/calcvelmo-%1.bmp").arg(size));
    return preparedpicture::icon(pictures);
}

} // namespace windowicon

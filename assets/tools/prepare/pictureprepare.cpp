// SPDX-License-Identifier: MIT
// Lays a picture out in the prepared-picture layout (platform/preparedpicture.h), which the
// program draws straight from its resources.
//
// Usage: velmo_picture_prepare <picture> <output .bmp>
#include <QFile>
#include <QImage>

#include <cstdio>

#include "platform/preparedpicture.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture> <output .bmp>\n", argv[0]);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray out = preparedpicture::layOut(image);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Lays a picture out in the prepared-picture layout (platform/pictures/preparedpicture.h), which the
// program draws straight from its resources. With an edge coverage (the skin's), the picture
// takes the coverage's alpha: where the coverage is opaque (the outline) the pixel is the
// picture's; elsewhere it is the coverage's own, premultiplied (nothing outside the shape).
//
// With --packed, the picture is written in the packed layout instead, for a picture the first
// frame at 1x does not draw.
//
// With --scaled FROM TO, a picture made for the screen factor FROM is first scaled to factor TO as the
// program's icons scale a picture they hold at no nearer size (smoothly, from the premultiplied pixels
// they unpack), so that at TO they draw the prepared one with the same pixels.
//
// Usage: velmo_picture_prepare [--packed] [--scaled <from> <to>] <picture> [<edge coverage>] <output .bmp>
#include <QFile>
#include <QImage>
#include <QRgb>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pictures/preparedpicture.h"

namespace {

QImage withEdge(const QImage& picture, const QImage& edge)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QImage coverage = edge.convertToFormat(QImage::Format_ARGB32);
    QImage out(rgb.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* cover = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        auto* dest = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            dest[x] = qAlpha(cover[x]) == 255 ? 0xFF000000u | row[x] : qPremultiply(cover[x]);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const bool packed = argc > 1 && std::strcmp(argv[1], "--packed") == 0;
    if (packed) {
        --argc;
        ++argv;
    }
    double scale = 1.0;
    if (argc > 3 && std::strcmp(argv[1], "--scaled") == 0) {
        scale = std::atof(argv[3]) / std::atof(argv[2]);
        argc -= 3;
        argv += 3;
        if (!(scale > 0.0)) {
            std::fprintf(stderr, "--scaled takes two screen factors\n");
            return 2;
        }
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s [--packed] [--scaled <from> <to>] <picture> [<edge coverage>] <output .bmp>\n",
                     argv[0]);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 4) {
        const QImage edge(QString::fromLocal8Bit(argv[2]));
        if (edge.size() != image.size()) {
            std::fprintf(stderr, "cannot read %s, or its size is not the picture's\n", argv[2]);
            return 1;
        }
        image = withEdge(image, edge);
    }
    if (scale != 1.0) {
        const QSize size = image.size() * scale;
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const char* output = argv[argc - 1];
    const QByteArray out = packed ? preparedpicture::layOutPacked(image) : preparedpicture::layOut(image);
    QFile file(QString::fromLocal8Bit(output));
    if (out.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Writes a picture with its edge coverage as a 32-bit top-down DIB whose pixel rows are those of a
// QImage::Format_ARGB32_Premultiplied (blue, green, red, alpha on each pixel), which the program draws
// straight from its resources. Where the coverage is opaque (the outline) the pixel is the picture's;
// elsewhere it is the coverage's, premultiplied (0 outside the shape).
//
// Usage: velmo_skin_prepare <picture> <edge coverage> <output .bmp>
#include <QFile>
#include <QImage>
#include <QRgb>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr quint32 kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr quint32 kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr quint32 kPixelOffset = 64;     // rows start 16-byte aligned in the file
constexpr quint32 kPixelsPerMetre = 3780;  // 96 dots an inch

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <picture> <edge coverage> <output .bmp>\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage edge = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (edge.size() != image.size()) {
        std::fprintf(stderr, "cannot read %s, or its size is not the picture's\n", argv[2]);
        return 1;
    }
    const auto width = quint32(image.width()), height = quint32(image.height());
    const quint32 pixelBytes = width * height * 4;

    QByteArray out;
    out.reserve(qsizetype(kPixelOffset + pixelBytes));
    out.append("BM");
    put32(out, kPixelOffset + pixelBytes);  // bfSize
    put32(out, 0);                          // bfReserved1, bfReserved2
    put32(out, kPixelOffset);               // bfOffBits
    put32(out, kInfoHeaderSize);            // biSize
    put32(out, width);                      // biWidth
    put32(out, quint32(-qint32(height)));   // biHeight: negative, rows from the top
    put16(out, 1);                          // biPlanes
    put16(out, 32);                         // biBitCount
    put32(out, 0);                          // biCompression BI_RGB
    put32(out, pixelBytes);                 // biSizeImage
    put32(out, kPixelsPerMetre);            // biXPelsPerMeter
    put32(out, kPixelsPerMetre);            // biYPelsPerMeter
    put32(out, 0);                          // biClrUsed
    put32(out, 0);                          // biClrImportant
    static_assert(kPixelOffset >= kFileHeaderSize + kInfoHeaderSize);
    out.append(qsizetype(kPixelOffset) - out.size(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* coverage = reinterpret_cast<const QRgb*>(edge.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put32(out, qAlpha(coverage[x]) == 255 ? 0xFF000000u | row[x] : qPremultiply(coverage[x]));
    }

    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

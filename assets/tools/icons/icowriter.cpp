// SPDX-License-Identifier: MIT
// Windows icon file writer: icon directory, BMP images with palette and mask, PNG image.
#include "icowriter.h"

#include <QBuffer>
#include <QColor>
#include <QtEndian>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace {

// Builds a whole .ico file in memory. icoFile encodes every image first, as PNG or as a BMP
// without file header, because the directory entries written ahead of the data hold each one's
// size and offset. For 4 and 8 bits, bmpImage takes its colours from palette and picks an index
// per pixel with nearest. The opaque threshold is shared by the palette, the colour rows and the
// mask, so all three agree on which pixels are transparent. Numbers are appended little-endian
// whatever the host's byte order.
void put8(QByteArray& out, int v) { out.append(char(std::uint8_t(v))); }

void put16(QByteArray& out, int v)
{
    char b[2];
    qToLittleEndian<std::uint16_t>(std::uint16_t(v), b);
    out.append(b, 2);
}

void put32(QByteArray& out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian<std::uint32_t>(v, b);
    out.append(b, 4);
}

// Rows of BMP data are padded to a multiple of 4 bytes.
int rowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// The mask has one bit a pixel, so partial alpha is cut at the middle: 127 counts as transparent,
// 128 as opaque.
bool opaque(QRgb c) { return qAlpha(c) >= 128; }

// Median cut: split the box with the widest channel range at its median until there are
// `count` boxes; each palette entry is the mean of its box. With no more distinct colours
// than `count` every colour gets its own entry.
std::vector<QRgb> palette(const QImage& image, int count)
{
    // Transparent pixels take no palette entry, and alpha is forced to 255 so that one colour at
    // two alphas counts once.
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb c = image.pixel(x, y); opaque(c))
                colours.push_back(c | 0xff000000u);
    std::sort(colours.begin(), colours.end());
    std::vector<QRgb> distinct(colours.begin(), std::unique(colours.begin(), colours.end()));
    // The list is empty for an image with no opaque pixel; bmpImage then fills the palette with
    // black and never calls nearest.
    if (int(distinct.size()) <= count)
        return distinct;

    // A half-open range of the colours vector. Splitting only reorders elements inside a range, so
    // the iterators stay valid as long as that vector is not resized.
    struct Box {
        std::vector<QRgb>::iterator begin, end;
        int channel = 0; // 0 red, 1 green, 2 blue: the widest
        int range = -1;
    };
    auto channelOf = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    auto measure = [&](Box& box) {
        // Starting below zero lets red be recorded even when its spread is 0. The strict
        // comparison below keeps the earlier channel on a tie.
        box.range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            const auto [lo, hi] = std::minmax_element(box.begin, box.end, [&](QRgb a, QRgb b) {
                return channelOf(a, ch) < channelOf(b, ch);
            });
            if (const int r = channelOf(*hi, ch) - channelOf(*lo, ch); r > box.range) {
                box.range = r;
                box.channel = ch;
            }
        }
    };

    std::vector<Box> boxes{{colours.begin(), colours.end()}};
    measure(boxes.front());
    while (int(boxes.size()) < count) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.range < b.range; });
        // Even the widest box holds a single colour, so no split can help and the result has fewer
        // than count entries.
        if (widest->range <= 0)
            break;
        Box box = *widest;
        // A range above 0 means at least two elements, so neither half is empty (5 split into 2
        // and 3) and the mean below never divides by zero.
        const auto middle = box.begin + (box.end - box.begin) / 2;
        std::nth_element(box.begin, middle, box.end,
                         [&](QRgb a, QRgb b) { return channelOf(a, box.channel) < channelOf(b, box.channel); });
        Box low{box.begin, middle}, high{middle, box.end};
        measure(low);
        measure(high);
        *widest = low;
        // This comes after the write through widest, since push_back may reallocate and invalidate
        // that iterator.
        boxes.push_back(high);
    }

    std::vector<QRgb> result;
    for (const Box& box : boxes) {
        long r = 0, g = 0, b = 0;
        const long n = box.end - box.begin;
        for (auto it = box.begin; it != box.end; ++it) {
            r += qRed(*it);
            g += qGreen(*it);
            b += qBlue(*it);
        }
        // Adding n / 2 rounds to the nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3, not
        // 2.
        result.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return result;
}

// Compares squared RGB distances, ignoring alpha; on a tie the lowest index wins.
int nearest(const std::vector<QRgb>& colours, QRgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < int(colours.size()); ++i) {
        const long dr = qRed(c) - qRed(colours[i]), dg = qGreen(c) - qGreen(colours[i]),
                   db = qBlue(c) - qBlue(colours[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// BITMAPINFOHEADER, palette, XOR (colour) rows and AND (mask) rows, both bottom-up.
QByteArray bmpImage(const QImage& image, int bitsPerPixel)
{
    const int w = image.width(), h = image.height();
    // At 48 pixels and 4 bits, a colour row is 192 bits or 24 bytes; its mask row is 48 bits,
    // padded from 6 to 8 bytes.
    const int colourRow = rowBytes(w, bitsPerPixel), maskRow = rowBytes(w, 1);
    const std::vector<QRgb> colours =
        bitsPerPixel == 32 ? std::vector<QRgb>{} : palette(image, 1 << bitsPerPixel);

    QByteArray out;
    put32(out, 40);            // biSize
    put32(out, w);             // biWidth
    put32(out, 2 * h);         // biHeight: colour and mask together
    put16(out, 1);             // biPlanes
    put16(out, bitsPerPixel);  // biBitCount
    put32(out, 0);             // biCompression: BI_RGB
    put32(out, (colourRow + maskRow) * h);
    put32(out, 0);             // biXPelsPerMeter
    put32(out, 0);             // biYPelsPerMeter
    put32(out, 0);             // biClrUsed: 0 is the full 2^bits palette, written below
    put32(out, 0);             // biClrImportant
    if (bitsPerPixel != 32)
        for (int i = 0; i < (1 << bitsPerPixel); ++i) {
            // Missing entries are written as black, so the rows start where a reader expects them,
            // after 2^bits entries of 4 bytes.
            const QRgb c = i < int(colours.size()) ? colours[i] : 0;
            put8(out, qBlue(c));
            put8(out, qGreen(c));
            put8(out, qRed(c));
            put8(out, 0);
        }

    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            if (bitsPerPixel == 32) {
                const int a = qAlpha(c);
                // A fully transparent pixel is written as four zero bytes, whatever colour the
                // image holds beneath it.
                row[4 * x] = char(a ? qBlue(c) : 0);
                row[4 * x + 1] = char(a ? qGreen(c) : 0);
                row[4 * x + 2] = char(a ? qRed(c) : 0);
                row[4 * x + 3] = char(a);
            } else if (opaque(c)) {
                const int index = nearest(colours, c);
                // With 4 bits the left pixel takes the high half of the byte: indices 3 and 10
                // give 0x30, then 0x3A.
                if (bitsPerPixel == 8)
                    row[x] = char(index);
                else
                    row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
            } // a transparent pixel keeps index 0 under a set mask bit
        }
        out.append(row);
    }
    // A second pass, because the mask follows all the colour rows. Its leftmost pixel is the high
    // bit: x = 10 sets 0x20 in byte 1. It is written for 32 bits too.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (!opaque(image.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray pngImage(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The save stays outside the assert, which NDEBUG removes together with its expression.
    const bool saved = image.save(&buffer, "PNG");
    assert(saved);
    (void)saved;
    return data;
}

} // namespace

QByteArray icoFile(const QList<IcoImage>& images)
{
    constexpr int kDirectorySize = 6, kEntrySize = 16;

    QList<QByteArray> data;
    for (const IcoImage& entry : images) {
        assert(entry.image.width() == entry.image.height());
        assert(entry.image.width() >= 1 && entry.image.width() <= 256);
        assert(entry.bitsPerPixel == 4 || entry.bitsPerPixel == 8 || entry.bitsPerPixel == 32);
        assert(!entry.png || entry.bitsPerPixel == 32);
        const QImage argb = entry.image.convertToFormat(QImage::Format_ARGB32);
        data.append(entry.png ? pngImage(argb) : bmpImage(argb, entry.bitsPerPixel));
    }

    QByteArray out;
    put16(out, 0);                  // reserved
    put16(out, 1);                  // type: icon
    put16(out, int(images.size())); // count
    // Two images put the first data at 6 + 2 * 16 = 38; if it takes 1000 bytes, the second starts
    // at 1038.
    std::uint32_t offset = kDirectorySize + kEntrySize * std::uint32_t(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images[i].image.width();
        const int bits = images[i].bitsPerPixel;
        put8(out, size == 256 ? 0 : size);  // width, 0 meaning 256
        put8(out, size == 256 ? 0 : size);  // height
        put8(out, bits < 8 ? 1 << bits : 0); // colours in the palette, 0 from 256 on
        put8(out, 0);                       // reserved
        put16(out, 1);                      // planes
        put16(out, bits);
        put32(out, std::uint32_t(data[i].size()));
        put32(out, offset);
        offset += std::uint32_t(data[i].size());
    }
    // The data must follow in the order of the entries, or the offsets above would point at the
    // wrong image.
    for (const QByteArray& d : data)
        out.append(d);
    return out;
}

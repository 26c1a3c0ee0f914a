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

bool opaque(QRgb c) { return qAlpha(c) >= 128; }

// The key colours, then a median cut of the remaining pixels: split the box with the largest
// squared error at the median of its widest channel until the palette has `count` entries;
// each entry is the mean of its box. With few enough distinct colours each gets its own entry.
std::vector<QRgb> palette(const QImage& image, int count, const QList<QRgb>& keys)
{
    std::vector<QRgb> result;
    for (QRgb key : keys)
        result.push_back(key | 0xff000000u);
    assert(int(result.size()) < count);

    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb c = image.pixel(x, y) | 0xff000000u;
                opaque(image.pixel(x, y)) && std::find(result.begin(), result.end(), c) == result.end())
                colours.push_back(c);
    std::sort(colours.begin(), colours.end());
    std::vector<QRgb> distinct = colours; // colours keeps one entry a pixel: the cut weighs by area
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    count -= int(result.size());
    if (int(distinct.size()) <= count) {
        result.insert(result.end(), distinct.begin(), distinct.end());
        return result;
    }

    auto channelOf = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    struct Box {
        std::vector<QRgb>::iterator begin, end;
        double mean[3] = {};
        double error = 0; // sum of squared distances to the mean
        int channel = 0;  // the channel with the largest spread: 0 red, 1 green, 2 blue
    };
    auto measure = [&](Box& box) {
        const double n = double(box.end - box.begin);
        double sum[3] = {}, squares[3] = {};
        for (auto it = box.begin; it != box.end; ++it)
            for (int ch = 0; ch < 3; ++ch) {
                const double v = channelOf(*it, ch);
                sum[ch] += v;
                squares[ch] += v * v;
            }
        box.error = 0;
        double widest = -1;
        for (int ch = 0; ch < 3; ++ch) {
            box.mean[ch] = sum[ch] / n;
            const double spread = squares[ch] - sum[ch] * sum[ch] / n;
            box.error += spread;
            if (spread > widest) {
                widest = spread;
                box.channel = ch;
            }
        }
    };

    std::vector<Box> boxes{{colours.begin(), colours.end()}};
    measure(boxes.front());
    while (int(boxes.size()) < count) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0 || worst->end - worst->begin < 2)
            break;
        const Box box = *worst;
        const auto middle = box.begin + (box.end - box.begin) / 2;
        std::nth_element(box.begin, middle, box.end,
                         [&](QRgb a, QRgb b) { return channelOf(a, box.channel) < channelOf(b, box.channel); });
        Box low{box.begin, middle}, high{middle, box.end};
        measure(low);
        measure(high);
        *worst = low;
        boxes.push_back(high);
    }

    for (const Box& box : boxes)
        result.push_back(qRgb(int(box.mean[0] + 0.5), int(box.mean[1] + 0.5), int(box.mean[2] + 0.5)));
    return result;
}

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
QByteArray bmpImage(const QImage& image, int bitsPerPixel, const QList<QRgb>& keys)
{
    const int w = image.width(), h = image.height();
    const int colourRow = rowBytes(w, bitsPerPixel), maskRow = rowBytes(w, 1);
    const std::vector<QRgb> colours =
        bitsPerPixel == 32 ? std::vector<QRgb>{} : palette(image, 1 << bitsPerPixel, keys);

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
                row[4 * x] = char(a ? qBlue(c) : 0);
                row[4 * x + 1] = char(a ? qGreen(c) : 0);
                row[4 * x + 2] = char(a ? qRed(c) : 0);
                row[4 * x + 3] = char(a);
            } else if (opaque(c)) {
                const int index = nearest(colours, c);
                if (bitsPerPixel == 8)
                    row[x] = char(index);
                else
                    row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
            } // a transparent pixel keeps index 0 under a set mask bit
        }
        out.append(row);
    }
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
        data.append(entry.png ? pngImage(argb) : bmpImage(argb, entry.bitsPerPixel, entry.keyColours));
    }

    QByteArray out;
    put16(out, 0);                  // reserved
    put16(out, 1);                  // type: icon
    put16(out, int(images.size())); // count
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
    for (const QByteArray& d : data)
        out.append(d);
    return out;
}

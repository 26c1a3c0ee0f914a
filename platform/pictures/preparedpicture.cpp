// SPDX-License-Identifier: MIT
// The prepared-picture layout: written by the build's picture tool, read over the resources.
#include "platform/pictures/preparedpicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <sys/mman.h>

#include "platform/pictures/picturecache.h"
#include "platform/pictures/picturefactor.h"

namespace preparedpicture {

namespace {

constexpr qsizetype kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr quint32 kInfoHeaderSize = 40;    // BITMAPINFOHEADER
constexpr quint32 kV4HeaderSize = 108;     // BITMAPV4HEADER: the info header, four masks, colour space
constexpr quint32 kRowAlignment = 16;
constexpr quint32 kPixelsPerMetre = 3780;  // 96 dots an inch
constexpr quint32 kRgb = 0;                // BI_RGB
constexpr quint32 kBitFields = 3;          // BI_BITFIELDS
// The masks of QImage's 32-bit pixels read as little-endian words: 0xAARRGGBB.
constexpr quint32 kMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr quint32 kWindowsColourSpace = 0x57696E20;  // 'Win ': LCS_WINDOWS_COLOR_SPACE

// The run layout.
constexpr char kRunMagic[4] = {'V', 'R', 'U', 'N'};
constexpr qsizetype kRunHeaderSize = 20;
constexpr int kRunKindShift = 14;
constexpr quint16 kRunLengthMask = (1u << kRunKindShift) - 1;
constexpr int kMinFill = 3;  // a shorter repeat costs a literal no more than its own run
enum RunKind : quint16 { kLiteral = 0, kFill = 1, kClear = 2 };

// The packed layout.
constexpr char kPackedMagic[4] = {'V', 'L', 'Z', '4'};
constexpr qsizetype kPackedHeaderSize = 16;
// The largest run layout a packed file may unpack to: runs of the largest picture, and more than
// any picture of ours needs (the skin at 3x is 1.2 MB of runs).
constexpr quint32 kLargestRuns = 64u << 20;

bool startsWith(QByteArrayView data, const char (&magic)[4])
{
    return data.size() >= 4 && std::memcmp(data.data(), magic, 4) == 0;
}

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

QByteArray layOut(const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage image = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const quint32 headerSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
    const quint32 offset = (kFileHeaderSize + headerSize + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const auto width = quint32(image.width()), height = quint32(image.height());
    const quint32 pixelBytes = width * height * 4;

    QByteArray out;
    out.reserve(qsizetype(offset + pixelBytes));
    out.append("BM");
    put32(out, offset + pixelBytes);        // bfSize
    put32(out, 0);                          // bfReserved1, bfReserved2
    put32(out, offset);                     // bfOffBits
    put32(out, headerSize);                 // biSize
    put32(out, width);                      // biWidth
    put32(out, quint32(-qint32(height)));   // biHeight: negative, rows from the top
    put16(out, 1);                          // biPlanes
    put16(out, 32);                         // biBitCount
    put32(out, alpha ? kBitFields : kRgb);  // biCompression
    put32(out, pixelBytes);                 // biSizeImage
    put32(out, kPixelsPerMetre);            // biXPelsPerMeter
    put32(out, kPixelsPerMetre);            // biYPelsPerMeter
    put32(out, 0);                          // biClrUsed
    put32(out, 0);                          // biClrImportant
    if (alpha) {
        for (quint32 mask : kMasks)         // bV4RedMask, bV4GreenMask, bV4BlueMask, bV4AlphaMask
            put32(out, mask);
        put32(out, kWindowsColourSpace);    // bV4CSType; the end points and gammas are unused
    }
    out.append(qsizetype(offset) - out.size(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put32(out, alpha ? row[x] : 0xFF000000u | row[x]);
    }
    return out;
}

QByteArray layOutRuns(const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    QImage image = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The pixels as one sequence, the opaque ones with their fourth byte 255 as in the DIB layout.
    std::vector<quint32> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(alpha ? row[x] : 0xFF000000u | row[x]);
    }
    QByteArray heads, values;
    const auto run = [&](RunKind kind, std::size_t length) { put16(heads, quint16(kind << kRunKindShift | length)); };
    std::size_t literalStart = 0, i = 0;
    const auto endLiteral = [&] {
        for (std::size_t at = literalStart; at < i; at += kRunLengthMask)
            run(kLiteral, std::min<std::size_t>(kRunLengthMask, i - at));
    };
    for (const std::size_t n = pixels.size(); i < n;) {
        std::size_t end = i + 1;
        while (end < n && end - i < kRunLengthMask && pixels[end] == pixels[i])
            ++end;
        const bool clear = alpha && pixels[i] == 0;
        if (!clear && end - i < kMinFill) {
            for (; i < end; ++i)
                put32(values, pixels[i]);
            continue;
        }
        endLiteral();
        run(clear ? kClear : kFill, end - i);
        if (!clear)
            put32(values, pixels[i]);
        i = literalStart = end;
    }
    endLiteral();

    QByteArray out(kRunMagic, sizeof kRunMagic);
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    put32(out, alpha ? 1 : 0);
    put32(out, quint32(heads.size() / 2));
    return out + heads + values;
}

QByteArray layOutPacked(const QImage& image)
{
    const QByteArray runs = layOutRuns(image);
    QByteArray out(kPackedMagic, sizeof kPackedMagic);
    put32(out, quint32(runs.size()));
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    const qsizetype at = out.size();
    out.resize(at + LZ4_compressBound(int(runs.size())));
    const int packed = LZ4_compress_HC(runs.constData(), out.data() + at, int(runs.size()),
                                       int(out.size() - at), LZ4HC_CLEVEL_MAX);
    out.resize(packed > 0 ? at + packed : 0);
    return out;
}

namespace {

// Zeroed memory for a picture's pixels or runs, its length before it: from 256 KiB up a mapping
// of its own, whose clear pages the system never touches and which is given back whole when
// freed. glibc's allocator would serve such a block from the heap once as large a one has been
// freed (its threshold follows the frees), zero it by hand and keep it dirty after the free.
constexpr std::size_t kOwnMapping = 256 * 1024;
constexpr std::size_t kLengthRoom = 16;  // keeps what follows 16-byte aligned

void* allocateZeroed(std::size_t bytes)
{
    const std::size_t length = bytes + kLengthRoom;
    void* block = nullptr;
    if (length >= kOwnMapping) {
        block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            return nullptr;
    } else if (!(block = std::calloc(1, length))) {
        return nullptr;
    }
    std::memcpy(block, &length, sizeof length);
    return static_cast<char*>(block) + kLengthRoom;
}

void release(void* at)
{
    if (!at)
        return;
    char* block = static_cast<char*>(at) - kLengthRoom;
    std::size_t length;
    std::memcpy(&length, block, sizeof length);
    if (length >= kOwnMapping)
        munmap(block, length);
    else
        std::free(block);
}

struct Released {
    void operator()(char* at) const { release(at); }
};

// n pixels of one value from out, eight at a time in 16-byte stores: a third fewer instructions
// than std::fill_n, which the package's -O2 does not vectorise.
void fill(quint32* out, std::size_t n, quint32 pixel)
{
    const quint32 four[4] = {pixel, pixel, pixel, pixel};
    for (; n >= 8; n -= 8, out += 8) {
        std::memcpy(out, four, sizeof four);
        std::memcpy(out + 4, four, sizeof four);
    }
    if (n >= 4) {
        std::memcpy(out, four, sizeof four);
        out += 4;
        n -= 4;
    }
    for (; n > 0; --n)
        *out++ = pixel;
}

// The picture of data in the run layout, unpacked; a null image for data that is not.
QImage readRuns(QByteArrayView data)
{
    if (data.size() < kRunHeaderSize || !startsWith(data, kRunMagic))
        return {};
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.data() + at); };
    const quint32 width = u32(4), height = u32(8), format = u32(12), runs = u32(16);
    if (width == 0 || width > 32767 || height == 0 || height > 32767 || format > 1 ||
        runs > quint32((data.size() - kRunHeaderSize) / 2))
        return {};
    const bool alpha = format == 1;
    const std::size_t total = std::size_t(width) * height;
    const char* head = data.data() + kRunHeaderSize;
    const char* value = head + 2 * qsizetype(runs);
    const char* const end = data.data() + data.size();
    // Zeroed by the system: the clear runs are never written, and their pages never touched
    // where a whole page is clear.
    auto* pixels = static_cast<quint32*>(allocateZeroed(total * sizeof(quint32)));
    if (!pixels)
        return {};
    std::size_t at = 0;
    for (quint32 r = 0; r < runs; ++r, head += 2) {
        const quint16 word = qFromLittleEndian<quint16>(head);
        const std::size_t length = word & kRunLengthMask;
        const quint16 kind = word >> kRunKindShift;
        if (length == 0 || length > total - at)
            break;
        if (kind == kLiteral) {
            if (std::size_t(end - value) / 4 < length)
                break;
            std::memcpy(pixels + at, value, length * 4);
            value += length * 4;
        } else if (kind == kFill) {
            if (end - value < 4)
                break;
            fill(pixels + at, length, qFromLittleEndian<quint32>(value));
            value += 4;
        } else if (kind != kClear || !alpha) {
            break;
        }
        at += length;
    }
    if (at != total || head != data.data() + kRunHeaderSize + 2 * qsizetype(runs) || value != end) {
        release(pixels);
        return {};
    }
    return QImage(reinterpret_cast<uchar*>(pixels), int(width), int(height), qsizetype(width) * 4,
                  alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32, release, pixels);
}

// The picture of data in the packed layout, unpacked; a null image for data that is not.
QImage readPacked(QByteArrayView data)
{
    if (data.size() < kPackedHeaderSize || data.size() - kPackedHeaderSize > std::numeric_limits<int>::max())
        return {};
    const quint32 size = qFromLittleEndian<quint32>(data.data() + 4);
    if (size < kRunHeaderSize || size > kLargestRuns)
        return {};
    // The runs are unpacked into the pixels and let go.
    const std::unique_ptr<char, Released> runs(static_cast<char*>(allocateZeroed(size)));
    if (!runs || LZ4_decompress_safe(data.data() + kPackedHeaderSize, runs.get(),
                                     int(data.size() - kPackedHeaderSize), int(size)) != int(size))
        return {};
    QImage image = readRuns(QByteArrayView(runs.get(), qsizetype(size)));
    if (image.size() != QSize(int(qFromLittleEndian<quint32>(data.data() + 8)), int(qFromLittleEndian<quint32>(data.data() + 12))))
        return {};
    return image;
}

} // namespace

QImage read(QByteArrayView data)
{
    if (startsWith(data, kRunMagic))
        return readRuns(data);
    if (startsWith(data, kPackedMagic))
        return readPacked(data);
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.data() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.data() + at); };
    const quint32 offset = u32(10), headerSize = u32(14), compression = u32(30);
    const auto width = qint32(u32(18)), height = qint32(u32(22));
    if (headerSize < kInfoHeaderSize || u16(26) != 1 || u16(28) != 32 || width <= 0 || width > 32767 ||
        height >= 0 || height < -32767 || offset < kFileHeaderSize + headerSize || offset > quint32(data.size()))
        return {};
    QImage::Format format = QImage::Format_RGB32;
    if (compression == kBitFields) {
        // The alpha mask lies in the V4 header, after the colour masks.
        if (headerSize < kV4HeaderSize)
            return {};
        for (int i = 0; i < 4; ++i)
            if (u32(kFileHeaderSize + kInfoHeaderSize + 4 * i) != kMasks[i])
                return {};
        format = QImage::Format_ARGB32_Premultiplied;
    } else if (compression != kRgb) {
        return {};
    }
    const qsizetype rowBytes = qsizetype(width) * 4, rows = -qsizetype(height);
    if ((data.size() - qsizetype(offset)) / rowBytes < rows)
        return {};
    const char* pixels = data.data() + offset;
    if (quintptr(pixels) % alignof(QRgb) == 0)
        return QImage(reinterpret_cast<const uchar*>(pixels), width, int(rows), rowBytes, format);
    QImage copy(width, int(rows), format);
    for (int y = 0; y < copy.height(); ++y)
        std::memcpy(copy.scanLine(y), pixels + y * rowBytes, std::size_t(rowBytes));
    return copy;
}

QSize sizeOf(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return fromResource(path).size();
    const QByteArrayView data(resource.data(), resource.size());
    if (startsWith(data, kPackedMagic)) {
        if (data.size() < kPackedHeaderSize)
            return {};
        const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.data() + at); };
        return u32(8) > 0 && u32(8) <= 32767 && u32(12) > 0 && u32(12) <= 32767 ? QSize(int(u32(8)), int(u32(12)))
                                                                                : QSize();
    }
    // A DIB is read over the resource, a header's worth of pages; runs are few.
    return read(data).size();
}

namespace {

// The picture of a resource stored compressed, unpacked.
QImage unpackCompressed(const QResource& resource)
{
    const QByteArray unpacked = resource.uncompressedData();
    if (startsWith(unpacked, kRunMagic) || startsWith(unpacked, kPackedMagic))
        return read(unpacked);
    // Unpacked on first need into memory the image keeps, and frees with its last copy.
    auto* data = new QByteArray(unpacked);
    const QImage over = read(*data);
    if (over.isNull() || over.constBits() < reinterpret_cast<const uchar*>(data->constData()) ||
        over.constBits() >= reinterpret_cast<const uchar*>(data->constData() + data->size())) {
        delete data;
        return over;
    }
    return QImage(over.constBits(), over.width(), over.height(), over.bytesPerLine(), over.format(),
                  [](void* owned) { delete static_cast<QByteArray*>(owned); }, data);
}

// The size a picture in the run or packed layout gives in its header.
QSize headerSize(QByteArrayView data)
{
    const qsizetype at = startsWith(data, kRunMagic) ? 4 : 8;
    if (data.size() < at + 8)
        return {};
    return QSize(int(qFromLittleEndian<qint32>(data.data() + at)), int(qFromLittleEndian<qint32>(data.data() + at + 4)));
}

} // namespace

QImage fromResource(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    const QByteArrayView stored(resource.data(), resource.size());
    const bool compressed = resource.compressionAlgorithm() != QResource::NoCompression;
    if (!compressed && !startsWith(stored, kRunMagic) && !startsWith(stored, kPackedMagic))
        return read(stored);
    // A picture that costs unpacking is looked up in the cache by its stored bytes, and kept there
    // when it has to be unpacked.
    const picturecache::Key key = picturecache::keyOf(stored);
    if (QImage cached = picturecache::find(key); !cached.isNull() && (compressed || cached.size() == headerSize(stored)))
        return cached;
    QImage image = compressed ? unpackCompressed(resource) : read(stored);
    if (!image.isNull())
        picturecache::keep(key, image);
    return image;
}

namespace {

// Keeps the pictures' paths; a picture's header is read when its size is first
// needed, and its pixels when a pixmap is asked of it. Reading a header maps the
// pages around it, so the larger variants are not looked at on a screen they
// are not for.
class PreparedIconEngine : public QIconEngine {
public:
    explicit PreparedIconEngine(const QStringList& paths)
    {
        for (const QString& path : paths)
            m_pictures.append({path, std::nullopt});
    }

    QIconEngine* clone() const override { return new PreparedIconEngine(*this); }
    QString key() const override { return QStringLiteral("PreparedIconEngine"); }
    bool isNull() override { return m_pictures.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Picture& picture : m_pictures)
            if (!sizeOf(picture).isEmpty())
                sizes.append(sizeOf(picture));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Picture* picture = pictureFor(size);
        return picture ? sizeOf(*picture).scaled(size.boundedTo(sizeOf(*picture)), Qt::KeepAspectRatio) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override { return pixmapAt(size, mode, 1.0); }

    // What the toolkit asks for a screen of ratio scale (size in device pixels).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return pixmapAt(size, mode, scale);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmapAt((QSizeF(rect.size()) * ratio).toSize(), mode, ratio);
        shown.setDevicePixelRatio(ratio);
        const QSize drawn = (QSizeF(shown.size()) / ratio).toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - drawn.width()) / 2,
                                                          (rect.height() - drawn.height()) / 2), drawn), shown);
    }

private:
    struct Picture {
        QString path;
        mutable std::optional<QSize> size;  // empty when the resource holds no prepared picture
    };

    // The picture that fits size, scaled down to it where it is larger: the build prepared that
    // scaling for some screen factors (VELMO_OPERATOR_FACTORS, cmake/preparation.cmake), beside the
    // first picture as <name>@<ratio>x.<ext>, taken when it has the very size.
    QPixmap pixmapAt(const QSize& size, QIcon::Mode mode, qreal ratio) const
    {
        const Picture* picture = pictureFor(size);
        if (!picture)
            return {};
        const QSize fitting = sizeOf(*picture).scaled(size.boundedTo(sizeOf(*picture)), Qt::KeepAspectRatio);
        QPixmap pixmap;
        bool scaled = false;
        if (fitting != sizeOf(*picture)) {
            const QImage prepared = fromResource(scaledPath(ratio));
            scaled = prepared.size() == fitting;
            if (scaled)
                pixmap = QPixmap::fromImage(prepared);
        }
        if (!scaled) {
            pixmap = QPixmap::fromImage(fromResource(picture->path));
            if (fitting != pixmap.size())
                pixmap = pixmap.scaled(fitting, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // As the toolkit's own icons: a disabled or selected picture is the style's variant.
        if ((mode == QIcon::Disabled || mode == QIcon::Selected) && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QString scaledPath(qreal ratio) const
    {
        const QString& first = m_pictures.front().path;
        const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
        const qsizetype stem = dot > first.lastIndexOf(QLatin1Char('/')) ? dot : first.size();
        return first.left(stem) + QLatin1Char('@') + QString::number(ratio) + QLatin1Char('x') + first.mid(stem);
    }

    static QSize sizeOf(const Picture& picture)
    {
        if (!picture.size)
            picture.size = preparedpicture::sizeOf(picture.path);
        return *picture.size;
    }

    // The first picture, in the order given (smallest first), that covers size; or the largest.
    const Picture* pictureFor(const QSize& size) const
    {
        return picturefactor::variantFor(
            m_pictures, [](const Picture& picture) { return !sizeOf(picture).isEmpty(); },
            [&](const Picture& picture) {
                const QSize s = sizeOf(picture);
                return s.width() >= size.width() && s.height() >= size.height();
            });
    }

    QList<Picture> m_pictures;
};

} // namespace

QIcon icon(const QStringList& paths)
{
    return QIcon(new PreparedIconEngine(paths));
}

} // namespace preparedpicture

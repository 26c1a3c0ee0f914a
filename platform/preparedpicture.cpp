// SPDX-License-Identifier: MIT
// The prepared-picture layout: written by the build's picture tool, read over the resources.
#include "platform/preparedpicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>

#include <cstring>
#include <optional>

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

QImage read(QByteArrayView data)
{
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

QImage fromResource(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return read(QByteArrayView(resource.data(), resource.size()));
    // Unpacked on first need into memory the image keeps, and frees with its last copy.
    auto* data = new QByteArray(resource.uncompressedData());
    const QImage over = read(*data);
    if (over.isNull() || over.constBits() < reinterpret_cast<const uchar*>(data->constData()) ||
        over.constBits() >= reinterpret_cast<const uchar*>(data->constData() + data->size())) {
        delete data;
        return over;
    }
    return QImage(over.constBits(), over.width(), over.height(), over.bytesPerLine(), over.format(),
                  [](void* unpacked) { delete static_cast<QByteArray*>(unpacked); }, data);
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

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const Picture* picture = pictureFor(size);
        if (!picture)
            return {};
        QPixmap pixmap = QPixmap::fromImage(fromResource(picture->path));
        const QSize fitting = sizeOf(*picture).scaled(size.boundedTo(sizeOf(*picture)), Qt::KeepAspectRatio);
        if (fitting != pixmap.size())
            pixmap = pixmap.scaled(fitting, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // As the toolkit's own icons: a disabled or selected picture is the style's variant.
        if ((mode == QIcon::Disabled || mode == QIcon::Selected) && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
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

    static QSize sizeOf(const Picture& picture)
    {
        if (!picture.size)
            picture.size = fromResource(picture.path).size();
        return *picture.size;
    }

    // The largest picture, or none.
    const Picture* largest() const
    {
        const Picture* found = nullptr;
        for (const Picture& picture : m_pictures) {
            const QSize s = sizeOf(picture);
            if (!s.isEmpty() && (!found || s.width() * s.height() > sizeOf(*found).width() * sizeOf(*found).height()))
                found = &picture;
        }
        return found;
    }

    // The first picture, in the order given (smallest first), that covers size; or the largest.
    const Picture* pictureFor(const QSize& size) const
    {
        for (const Picture& picture : m_pictures) {
            const QSize s = sizeOf(picture);
            if (!s.isEmpty() && s.width() >= size.width() && s.height() >= size.height())
                return &picture;
        }
        return largest();
    }

    QList<Picture> m_pictures;
};

} // namespace

QIcon icon(const QStringList& paths)
{
    return QIcon(new PreparedIconEngine(paths));
}

} // namespace preparedpicture

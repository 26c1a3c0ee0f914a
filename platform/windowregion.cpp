// SPDX-License-Identifier: MIT
// Reading of the outline block and shaping of the window with QWidget::setMask, composited or not.
#include "platform/windowregion.h"

#include <QWidget>
#include <QtEndian>

#include <cstdint>

#include "platform/x11/compositedshape.h"

namespace windowregion {

namespace {

constexpr std::uint32_t kHeaderSize = 32;  // sizeof(RGNDATAHEADER)
constexpr std::uint32_t kRectSize = 16;    // sizeof(RECT)
constexpr std::uint32_t kRdhRectangles = 1;
// GDI keeps coordinates within 27 bits; anything beyond is no window pixel.
constexpr std::int32_t kCoordinateLimit = (1 << 27) - 1;

std::uint32_t le32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }

bool inRange(std::int32_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }

} // namespace

std::optional<QList<QRect>> readOutlineBlock(QByteArrayView block) noexcept
{
    if (block.size() < 4)
        return std::nullopt;
    const std::uint32_t n = le32(block.data());
    if (qsizetype(n) != block.size() - 4)
        return std::nullopt;
    if (n == 0)
        return QList<QRect>{};
    if (n < kHeaderSize)
        return std::nullopt;
    const char* data = block.data() + 4;
    const std::uint32_t dwSize = le32(data);
    const std::uint32_t iType = le32(data + 4);
    const std::uint32_t nCount = le32(data + 8);
    const std::uint32_t nRgnSize = le32(data + 12);
    // The rectangles must fill the rest exactly; the comparison is done on
    // the byte count, which cannot overflow, before nCount is trusted.
    if (dwSize != kHeaderSize || iType != kRdhRectangles || (n - kHeaderSize) % kRectSize != 0 ||
        (n - kHeaderSize) / kRectSize != nCount || (nRgnSize != 0 && nRgnSize != nCount * kRectSize))
        return std::nullopt;

    QList<QRect> rects;
    rects.reserve(qsizetype(nCount));
    for (std::uint32_t i = 0; i < nCount; ++i) {
        const char* r = data + kHeaderSize + i * kRectSize;
        const auto left = std::int32_t(le32(r)), top = std::int32_t(le32(r + 4)),
                   right = std::int32_t(le32(r + 8)), bottom = std::int32_t(le32(r + 12));
        if (!inRange(left) || !inRange(top) || !inRange(right) || !inRange(bottom) ||
            right < left || bottom < top)
            return std::nullopt;
        if (right > left && bottom > top)
            rects.append(QRect(left, top, right - left, bottom - top));
    }
    return rects;
}

QRegion regionFromRects(const QList<QRect>& rects)
{
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    return region;
}

void setWindowRegion(QWidget* window, const QRegion& region)
{
    Q_ASSERT(window && window->isWindow());
    if (region.isEmpty())
        return;
    // The toolkit maps the mask to device pixels: on X11 the bounding shape,
    // on Wayland the surface's input region.
    window->setMask(region);
    x11::followCompositor(window);
}

} // namespace windowregion

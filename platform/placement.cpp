// SPDX-License-Identifier: MIT
// Centring, keeping inside, and placing beside: the free strips around a window, the largest first.
#include "platform/placement.h"

#include <algorithm>
#include <array>

namespace {

// Keeps start + length inside [low, low + room); a length beyond room keeps low.
int clampInto(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

qint64 areaOf(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

enum Side { Right, Left, Below, Above };

// The rectangle of size on side of reference, adjacent to the strip's inner
// edge and centred on reference along it, kept inside screen.
QRect onSide(Side side, const QRect& reference, const QSize& size, const QRect& screen, int gap)
{
    const QPoint centre = reference.center();
    int x = centre.x() - size.width() / 2;
    int y = centre.y() - size.height() / 2;
    switch (side) {
    case Right:
        x = reference.right() + 1 + gap;
        break;
    case Left:
        x = reference.left() - gap - size.width();
        break;
    case Below:
        y = reference.bottom() + 1 + gap;
        break;
    case Above:
        y = reference.top() - gap - size.height();
        break;
    }
    return keptInside(QRect(QPoint(x, y), size), screen);
}

// Of the places beside reference and in the screen's corners (the lower
// ones first, so that a tie leaves reference's top in view), the one of
// size that covers the least of reference.
QRect leastCovering(const QRegion& reference, const QSize& size, const QRect& screen, int gap)
{
    const QRect bounds = reference.boundingRect();
    const QSize inside = size.boundedTo(screen.size());
    const std::array<QRect, 8> places{
        onSide(Right, bounds, inside, screen, gap),
        onSide(Left, bounds, inside, screen, gap),
        onSide(Below, bounds, inside, screen, gap),
        onSide(Above, bounds, inside, screen, gap),
        keptInside(QRect(screen.bottomRight() - QPoint(inside.width() - 1, inside.height() - 1), inside), screen),
        keptInside(QRect(QPoint(screen.left(), screen.bottom() - inside.height() + 1), inside), screen),
        keptInside(QRect(QPoint(screen.right() - inside.width() + 1, screen.top()), inside), screen),
        QRect(screen.topLeft(), inside),
    };
    return *std::min_element(places.begin(), places.end(), [&reference](const QRect& a, const QRect& b) {
        return areaOf(reference.intersected(a)) < areaOf(reference.intersected(b));
    });
}

} // namespace

QRect keptInside(const QRect& frame, const QRect& area)
{
    return {QPoint(clampInto(frame.left(), frame.width(), area.left(), area.width()),
                   clampInto(frame.top(), frame.height(), area.top(), area.height())),
            frame.size()};
}

QRect centredFrame(QSize frameSize, const QRect& over, const QRect& area)
{
    // Whole pixels: an odd difference of sizes leaves the extra pixel after.
    const QPoint offset((over.width() - frameSize.width()) / 2, (over.height() - frameSize.height()) / 2);
    return keptInside(QRect(over.topLeft() + offset, frameSize), area);
}

QRect placeBeside(const QRegion& shape, const QSize& wanted, const QSize& minimum, const QRect& screen, int gap)
{
    const QRect reference = shape.boundingRect();
    if (reference.isEmpty() || !reference.intersects(screen))
        return centredFrame(wanted.boundedTo(screen.size()), screen, screen);

    // The free strips between reference and the screen's edges.
    const std::array<QRect, 4> strips{
        QRect(QPoint(reference.right() + 1 + gap, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(reference.left() - 1 - gap, screen.bottom())),
        QRect(QPoint(screen.left(), reference.bottom() + 1 + gap), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), reference.top() - 1 - gap)),
    };
    int best = -1;
    qint64 bestArea = 0;
    QSize bestSize;
    for (int side = Right; side <= Above; ++side) {
        const QRect& strip = strips[std::size_t(side)];
        if (strip.width() <= 0 || strip.height() <= 0)
            continue;
        const QSize size = wanted.boundedTo(strip.size());
        const qint64 area = qint64(size.width()) * size.height();
        if (size.width() < minimum.width() || size.height() < minimum.height() || area <= bestArea)
            continue;
        best = side;
        bestArea = area;
        bestSize = size;
    }
    if (best >= 0)
        return onSide(Side(best), reference, bestSize, screen, gap);
    return leastCovering(shape, minimum, screen, gap);
}

QMargins saneFrameMargins(const QMargins& margins, const QSize& screen)
{
    const auto kept = [](int side, int most) { return std::clamp(side, 0, std::max(most, 0)); };
    const QMargins sides(kept(margins.left(), screen.width()), kept(margins.top(), screen.height()),
                         kept(margins.right(), screen.width()), kept(margins.bottom(), screen.height()));
    // A frame that leaves no room for its window on the screen is no frame at all.
    if (sides.left() + sides.right() >= screen.width() || sides.top() + sides.bottom() >= screen.height())
        return {};
    return sides;
}

// SPDX-License-Identifier: MIT
// Placement of a window beside another: the free strips around it, the largest first.
#include "platform/besideplacement.h"

#include <array>

#include "platform/placement.h"

namespace {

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

} // namespace

QRect placeBeside(const QRect& reference, const QSize& wanted, const QSize& minimum, const QRect& screen, int gap)
{
    const QSize largest = wanted.boundedTo(screen.size());
    if (reference.isNull() || !reference.intersects(screen)) {
        return centredFrame(largest, screen, screen);
    }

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

    // No room for the minimum anywhere: the full size, covering the least.
    QRect least;
    qint64 leastCovered = -1;
    for (int side = Right; side <= Above; ++side) {
        const QRect r = onSide(Side(side), reference, largest, screen, gap);
        const QRect covered = r.intersected(reference);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            least = r;
            leastCovered = area;
        }
    }
    return least;
}

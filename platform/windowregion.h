// SPDX-License-Identifier: MIT
// The window outline: an outline block (4-byte length, then RGNDATA) read into rectangles and applied as the window's shape.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRect>
#include <QRegion>

#include <optional>

class QWidget;

namespace windowregion {

// The rectangles of an outline block: N as unsigned 32-bit little-endian, then
// N bytes of RGNDATA (32-byte header: dwSize 32, iType RDH_RECTANGLES, nCount,
// nRgnSize 16 * nCount or 0, bound; then nCount rectangles of four int32
// little-endian, right and bottom exclusive).
// Result: the rectangles in stored order, empty ones left out (so none when N
// is 0 or every rectangle is empty); nullopt when the block is refused: a length field that does not
// match the bytes that follow, a header whose sizes or counts disagree with it,
// a rectangle of negative size or outside the window system's coordinate
// range. Nothing is read past the block. The header's bound is not used: the
// region's extent follows from its rectangles.
std::optional<QList<QRect>> readOutlineBlock(QByteArrayView block) noexcept;

// The region the rectangles cover.
QRegion regionFromRects(const QList<QRect>& rects);

// Cuts the top-level window to region (window coordinates, which for a
// frameless window are its client coordinates): what a click hits, and what
// shows unless the window system blends a translucent window's own alpha
// (Wayland; X11 while a compositing manager runs, which the window follows).
// An empty region leaves the window as it is.
void setWindowRegion(QWidget* window, const QRegion& region);

} // namespace windowregion

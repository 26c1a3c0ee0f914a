// SPDX-License-Identifier: MIT
// Where a window's frame goes on a screen: pure geometry, in logical pixels.
#pragma once

#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QSize>

// frame moved into area; a frame larger than area keeps its top-left corner
// (its title bar) in view.
QRect keptInside(const QRect& frame, const QRect& area);

// The frame of frameSize centred on over, then kept inside area.
QRect centredFrame(QSize frameSize, const QRect& over, const QRect& area);

// The frame for a window that would like to be wanted large, placed beside
// reference (a window's frame, or the shape of a shaped window) without
// covering its bounding rectangle and wholly inside screen (the work area of
// reference's screen). The side with the most room wins (right, left,
// below, above on a tie); the window shrinks to that room, but not below
// minimum, and keeps gap pixels from reference. When no side has room for
// minimum, the window is minimum large and covers as little of reference as
// it can: beside it where that covers no more than a corner of the screen
// would, else in that corner. An empty reference centres the window on the
// screen.
QRect placeBeside(const QRegion& reference, const QSize& wanted, const QSize& minimum, const QRect& screen,
                  int gap = 8);

// margins with each side kept within 0 and the screen's size across it, and none at all when
// the two sides across leave no room on the screen: a window manager's _NET_FRAME_EXTENTS is
// any 32-bit number, and sizes grown or shrunk by it would overflow.
QMargins saneFrameMargins(const QMargins& margins, const QSize& screen);

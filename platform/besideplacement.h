// SPDX-License-Identifier: MIT
// Where a window goes beside another one on the same screen.
#pragma once

#include <QRect>
#include <QSize>

// The frame rectangle for a window that would like to be wanted large (frame
// included), placed beside reference without covering it and wholly inside
// screen (the available area of reference's screen). The side with the most
// room wins (right, left, below, above on a tie); the window shrinks to that
// room, but not below minimum, and keeps gap pixels from reference. When no
// side has room for minimum, the window is as large as wanted (or the
// screen) and covers as little of reference as it can. A null reference
// centres the window on the screen.
QRect placeBeside(const QRect& reference, const QSize& wanted, const QSize& minimum, const QRect& screen,
                  int gap = 8);

// SPDX-License-Identifier: MIT
// Centring a top-level window by its frame, the window manager's decorations included.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// frame moved into area; a frame larger than area keeps its top-left corner
// (its title bar) in view.
QRect keptInside(const QRect& frame, const QRect& area);

// The frame of frameSize centred on over, then kept inside area.
QRect centredFrame(QSize frameSize, const QRect& over, const QRect& area);

// The decorations the window manager draws, or will draw, around window:
// read back once it is shown, asked of the window manager before that
// (_NET_REQUEST_FRAME_EXTENTS on X11). None without a window manager.
QMargins expectedFrameMargins(QWidget* window);

// Moves the top-level window so that its frame is centred over owner's
// window (on the screen's work area when owner is null or hidden) and lies
// on that screen. Call it before the window is mapped, so that it appears
// in its place, or at any time after.
void centreWindow(QWidget* window, const QWidget* owner = nullptr);

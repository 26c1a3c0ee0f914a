// SPDX-License-Identifier: MIT
// Top-level windows placed by their frame, the window manager's decorations included, in logical pixels.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The decorations the window manager draws, or will draw, around window:
// read back once it is shown, asked of the window manager before that.
// None for a frameless window or without a window manager.
QMargins expectedFrameMargins(QWidget* window);

// Centres the frame of window on area, kept inside it.
void centreWindowOn(QWidget* window, const QRect& area);

// Moves the top-level window so that its frame is centred over owner's
// window (on the screen's work area when owner is null or hidden) and lies
// on that screen. Call it before the window is mapped, so that it appears
// in its place, or at any time after.
void centreWindow(QWidget* window, const QWidget* owner = nullptr);

// Sizes window (its client area wanted large, not below minimum where there
// is room for it) and moves it beside reference, on reference's screen, as
// placeBeside does with their frames and reference's shape (its mask) where
// it has one; centred on its screen without reference.
void placeWindowBeside(QWidget* window, const QWidget* reference, QSize wanted, QSize minimum);

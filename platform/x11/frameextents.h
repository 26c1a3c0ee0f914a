// SPDX-License-Identifier: MIT
// The frame the window manager will draw around a top-level window, asked before the window is mapped.
#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace x11 {

// Asks the window manager for the frame it gives window
// (_NET_REQUEST_FRAME_EXTENTS) and waits a bounded time for its answer
// (_NET_FRAME_EXTENTS), converted from the X server's pixels to window's
// logical pixels. Nothing off X11, for a window with no native window, or
// when no window manager answers.
std::optional<QMargins> askedFrameExtents(const QWindow* window);

} // namespace x11

// SPDX-License-Identifier: MIT
// The left button as the X server has it, and the window manager's move ended when it missed the release.
#pragma once

#include <optional>

class QWindow;

namespace x11 {

// Whether the left button is down now, asked of the X server on the toolkit's
// connection (events the toolkit has not read yet are already counted);
// nothing off X11.
std::optional<bool> leftButtonDown();

// Called once the window manager was asked to move window
// (_NET_WM_MOVERESIZE) for a left press. The window manager ends its move on
// the release it sees while it holds the pointer; a release that came before
// it took the pointer would leave the window following the pointer with no
// button held. Such a release is either already past (the button is up now)
// or reaches the program, which the window manager's grab would prevent: in
// both cases the move is cancelled (_NET_WM_MOVERESIZE_CANCEL). Nothing off X11.
void cancelMoveOnEarlyRelease(const QWindow* window);

} // namespace x11

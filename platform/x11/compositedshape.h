// SPDX-License-Identifier: MIT
// The X shapes of a translucent shaped window, kept in step with the compositing manager.
#pragma once

class QWidget;

namespace x11 {

// Keeps the X shapes of a translucent top-level window, whose mask the
// toolkit has made its bounding shape, in step with the compositing manager
// of its screen. While a compositing manager owns _NET_WM_CM_S<screen>, the
// bounding shape is lifted, so that the compositor blends the window's own
// alpha (its anti-aliased edge), and the input shape is the mask, so that
// what a click hits does not change. Without one, the bounding shape is the
// mask again and the input shape follows it, as for any shaped window. The
// window follows a compositing manager that starts or stops (XFixes
// selection events) and a native window the toolkit creates anew. A window
// whose visual has no alpha channel keeps its bounding shape. Does nothing
// off X11.
void followCompositor(QWidget* window);

} // namespace x11

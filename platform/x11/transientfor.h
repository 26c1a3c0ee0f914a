// SPDX-License-Identifier: MIT
// WM_TRANSIENT_FOR for any top-level window, where the toolkit sets it for dialogs only.
#pragma once

class QWidget;

namespace x11 {

// Sets WM_TRANSIENT_FOR of widget's X window to owner's window. The toolkit
// makes only dialogs and tools transient on X11, and takes the property away
// from other windows each time it shows them: call this after each show.
// Nothing off X11.
void setTransientFor(const QWidget* widget, const QWidget* owner);

} // namespace x11

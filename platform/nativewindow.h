// SPDX-License-Identifier: MIT
// What the toolkit does not say about a top-level window's X11 window.
#pragma once

class QWidget;

// Whether the X window of widget was destroyed behind the toolkit's back (by
// another client): the toolkit would go on showing and raising a window that
// no longer exists. False off X11 and for a widget with no native window.
bool nativeWindowLost(const QWidget* widget);

// Sets WM_TRANSIENT_FOR of widget's X window to owner's window. The toolkit
// makes only dialogs and tools transient on X11, and takes the property away
// from other windows each time it shows them: call this after each show.
// Nothing off X11.
void setTransientFor(const QWidget* widget, const QWidget* owner);

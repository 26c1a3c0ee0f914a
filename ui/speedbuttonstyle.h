// SPDX-License-Identifier: MIT
// The look of the main window's speed buttons: transparent ones let the skin tint their face.
#pragma once

class QToolButton;
class QWidget;

// Styles button by its "Transparent" property (true when absent), read at each
// paint. The style is set on the button itself so that nothing else on the
// window inherits it; all buttons share one style object. A button whose
// "Pictures" property lists prepared pictures (the picture, then its variants
// for denser screens) shows them as its icon.
void styleSpeedButton(QToolButton* button);

// Whether widget is painted by the speed buttons' style.
bool hasSpeedButtonStyle(const QWidget* widget);

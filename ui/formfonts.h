// SPDX-License-Identifier: MIT
// Character heights in pixels, stored in the forms as the dynamic property "fontPixelSize".
#pragma once

#include <functional>

class QWidget;

// Builds form with setup (its setupUi) and gives form and each of its
// descendants that carries "fontPixelSize" a font of that many pixels, as soon
// as the form sets the property (Designer's font property holds point sizes
// only). While setup runs, the application's font is the form's own: a line
// edit lays out its text when it is made and at each change of its font, and
// each font it passes through would load a font engine the window never draws
// with.
void setUpForm(QWidget* form, const std::function<void()>& setup);

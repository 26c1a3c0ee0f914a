// SPDX-License-Identifier: MIT
// Character heights in pixels, stored in the forms as the dynamic property "fontPixelSize".
#pragma once

#include <functional>
#include <optional>

#include <QFont>

class QWidget;

// Builds form with setup (its setupUi) and gives form and each of its
// descendants that carries "fontPixelSize" a font of that many pixels, as soon
// as the form sets the property (Designer's font property holds point sizes
// only). A line edit lays out its text when it is made, in the application's
// font and then in its parent's, and again at each change of its font; each
// font it passes through loads a font engine. While setup runs, the
// application's font is the form's own, or controlsFont when given: the form
// then has controlsFont too, until setup ends, so that a form whose own font
// none of its controls draws with loads no engine for it.
void setUpForm(QWidget* form, const std::function<void()>& setup, const std::optional<QFont>& controlsFont = {});

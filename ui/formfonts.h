// SPDX-License-Identifier: MIT
// Character heights in pixels, stored in the forms as the dynamic property "fontPixelSize".
#pragma once

class QWidget;

// Gives form and each of its descendants that carries "fontPixelSize" a font
// of that many pixels, parents before children. Designer's font property
// holds point sizes only.
void applyFontPixelSizes(QWidget* form);

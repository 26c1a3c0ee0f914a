// SPDX-License-Identifier: MIT
// The toolkit's scale settings kept to what the calculator supports: every factor from 1 to 3.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The supported range: the skins cover every factor from 1 to 3, fractions included.
inline constexpr double kLowestScale = 1.0;
inline constexpr double kHighestScale = 3.0;
// The font resolution that gives factor 1, and the range that keeps fonts within the factors.
inline constexpr int kBaseDpi = 96;

// One variable to change before the toolkit reads it, and the French line that says so.
struct ScaleCorrection {
    std::string variable;
    std::optional<std::string> value; // the new value; none: the variable is removed
    std::string message;              // one line, ending in "\n"
};

// The corrections for the scale variables the toolkit reads (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI, QT_WAYLAND_FORCE_DPI), given their values (nullptr
// when unset). A factor below 1 (0 and negatives included) becomes 1, one above 3 (1e9,
// infinity) becomes 3; a resolution is kept between 96 and 288 the same way; a value that is
// not a number (NaN included) is removed, which is factor 1. Empty values and values in range
// need nothing.
std::vector<ScaleCorrection> scaleCorrections(const std::function<const char*(const char* variable)>& value);

// Applies the corrections to the environment and writes their lines on standard error.
// Call before QApplication.
void keepScaleSupported();

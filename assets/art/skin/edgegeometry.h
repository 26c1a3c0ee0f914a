// SPDX-License-Identifier: MIT
// The skin's smooth shape behind its stair-stepped outline, for the edge coverage.
#pragma once

namespace skin {

enum class SmoothPart : unsigned char { None, Triangle, Tab };

// The part of the smooth shape at a point in window pixels (continuous: pixel
// (x, y) covers [x, x + 1) x [y, y + 1)). The triangle lies between the
// straight sides through its stair's outer corners, from the top of row 1 to
// the bottom of the base; a tab's edges run straight from the middle of one
// of its rows to the middle of the next. The triangle lies in front.
SmoothPart smoothPartAt(double x, double y);

} // namespace skin

// SPDX-License-Identifier: MIT
// The smooth shape: the triangle's ideal sides and the tabs' edges joined between row middles.
#include "edgegeometry.h"

#include <cmath>
#include <optional>

#include "skingeometry.h"

namespace skin {

namespace {

// The sides through the stairs' outer corners: the top-left corner of the
// apex (324, 1) and of the base's first pixel (1, 397), the top-right corners
// of (325, 1) and (644, 397).
double leftEdge(double y) { return 324.0 + (1.0 - 324.0) * (y - 1.0) / 396.0; }
double rightEdge(double y) { return 326.0 + (645.0 - 326.0) * (y - 1.0) / 396.0; }

bool inTab(std::optional<Span> (*tab)(int), double x, double y)
{
    const int row = int(std::floor(y));
    const std::optional<Span> own = tab(row);
    if (!own)
        return false;
    // The neighbouring row towards which the edge runs from this row's middle.
    const double offset = y - (row + 0.5);
    const std::optional<Span> next = tab(offset < 0 ? row - 1 : row + 1);
    double first = own->first, end = own->last + 1;
    if (next) {
        const double t = std::abs(offset);
        first += (next->first - first) * t;
        end += (next->last + 1 - end) * t;
    }
    return x >= first && x < end;
}

} // namespace

SmoothPart smoothPartAt(double x, double y)
{
    if (y < kFirstRow || y >= kLastRow + 1)
        return SmoothPart::None;
    if (x >= leftEdge(y) && x < rightEdge(y))
        return SmoothPart::Triangle;
    if (inTab(leftTab, x, y) || inTab(rightTab, x, y))
        return SmoothPart::Tab;
    return SmoothPart::None;
}

} // namespace skin

// SPDX-License-Identifier: MIT
// The skin's outline, knot by knot and row by row.
#include "skingeometry.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <span>

namespace skin {

namespace {

// A knot of a side. Between two knots the side is a stair along the straight
// line joining them: row y stands at floor(x0 + (x1 - x0) * t + phase / 20)
// with t = (y - y0) / (y1 - y0). The phase (in twentieths of a pixel, 10 =
// nearest) of the segment that starts at a knot sets on which rows the stair
// lands; it was tuned so that the two sides seldom land on the same row,
// which makes the outline band into exactly 518 rectangles.
struct Knot {
    int row;
    int x;
    int phase = 10;
};

// Apex 324 at row 1, base x 1 at row 396: about 0.82 pixel a row.
constexpr Knot kLeftKnots[] = {
    {1, 324},   {2, 323},   {3, 323},   {100, 243}, {200, 161}, {201, 161}, {221, 143}, {230, 136},
    {259, 112}, {292, 85},  {311, 71},  {312, 70},  {318, 65},  {396, 1},   {397, 1},
};

// Apex 325 at row 1, base x 644 at row 396: about 0.81 pixel a row.
constexpr Knot kRightKnots[] = {
    {1, 325},   {2, 326},   {3, 326},   {100, 405},   {200, 486},   {201, 486},
    {221, 503, 4}, {230, 510, 7}, {259, 533, 4}, {292, 560}, {295, 563}, {296, 563},
    {298, 565}, {299, 566}, {317, 580}, {318, 581, 9}, {396, 644},   {397, 644},
};

int floorDiv(int a, int b)
{
    assert(b > 0);
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int stair(std::span<const Knot> knots, int row)
{
    assert(row >= knots.front().row && row <= knots.back().row);
    auto next = std::lower_bound(knots.begin(), knots.end(), row,
                                 [](const Knot& k, int r) { return k.row < r; });
    if (next->row == row)
        return next->x;
    const Knot& a = *std::prev(next);
    const Knot& b = *next;
    const int rows = b.row - a.row;
    return a.x + floorDiv(20 * (b.x - a.x) * (row - a.row) + a.phase * rows, 20 * rows);
}

// Knob widths from its top row inwards; the knob is symmetric about its
// middle (rows 230 and 231). The right knob is centred on 573.5, the left
// one on 78, one pixel narrower on its right.
constexpr int kKnobTop = 221;
constexpr int kKnobBottom = 240;
constexpr int kKnobWidths[] = {10, 14, 16, 18, 20, 20, 22, 22, 22, 22};

// The collar below the knob: a narrow neck flaring into a rim, rows 241..258.
constexpr int kCollarTop = 241;
constexpr int kCollarWidths[] = {8, 8, 8, 8, 10, 10, 10, 12, 12, 14, 14, 16, 18, 20, 22, 22, 20, 20};
constexpr int kShaftTop = 259;
static_assert(kCollarTop + static_cast<int>(std::size(kCollarWidths)) == kShaftTop);

int knobWidth(int row)
{
    return kKnobWidths[std::min(row - kKnobTop, kKnobBottom - row)];
}

} // namespace

int leftSide(int row) { return stair(kLeftKnots, row); }
int rightSide(int row) { return stair(kRightKnots, row); }

std::optional<Span> leftTab(int row)
{
    if (row < kKnobTop || row > 311)
        return std::nullopt;
    if (row == kKnobTop || row == kKnobBottom)
        return Span{75, 82};
    if (row < kCollarTop) {
        const int w = knobWidth(row);
        return Span{79 - w / 2, 77 + w / 2};
    }
    if (row < kShaftTop) {
        const int w = kCollarWidths[row - kCollarTop];
        return Span{79 - w / 2, 78 + w / 2};
    }
    // The shaft meets the side at row 292; below, its foot widens a little
    // until the side passes it at row 312.
    if (row <= 300)
        return Span{73, 84};
    if (row <= 305)
        return Span{72, 84};
    return Span{71, 84};
}

std::optional<Span> rightTab(int row)
{
    if (row < kKnobTop || row > 317)
        return std::nullopt;
    if (row < kCollarTop) {
        const int w = knobWidth(row);
        return Span{574 - w / 2, 573 + w / 2};
    }
    if (row < kShaftTop) {
        const int w = kCollarWidths[row - kCollarTop];
        return Span{574 - w / 2, 573 + w / 2};
    }
    // A ring thickens the shaft from row 283 down to the side.
    if (row < 283)
        return Span{568, 579};
    return Span{567, 580};
}

std::vector<Span> outlineRow(int row)
{
    if (row < kFirstRow || row > kLastRow)
        return {};
    std::vector<Span> spans{{leftSide(row), rightSide(row)}};
    if (auto t = leftTab(row))
        spans.push_back(*t);
    if (auto t = rightTab(row))
        spans.push_back(*t);
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.first < b.first; });
    std::vector<Span> runs;
    for (Span s : spans) {
        if (!runs.empty() && s.first <= runs.back().last + 1)
            runs.back().last = std::max(runs.back().last, s.last);
        else
            runs.push_back(s);
    }
    return runs;
}

} // namespace skin

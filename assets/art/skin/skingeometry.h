// SPDX-License-Identifier: MIT
// Geometry of the skin: the triangle's stair-stepped sides and the two tabs, in window pixels.
#pragma once

#include <optional>
#include <vector>

namespace skin {

inline constexpr int kPictureWidth = 647;
inline constexpr int kPictureHeight = 400;
inline constexpr int kFirstRow = 1;   // the apex
inline constexpr int kLastRow = 397;  // the second row of the base

// Pixels first..last of one row, both inclusive.
struct Span {
    int first;
    int last;
    friend bool operator==(const Span&, const Span&) = default;
};

// The triangle's left and right edge in a row of kFirstRow..kLastRow, also
// where a tab covers the side. Both are inclusive pixel columns.
int leftSide(int row);
int rightSide(int row);

// The tabs in a row, or nothing in rows they do not reach. A tab lies behind
// the triangle: where both cover a pixel the triangle shows.
std::optional<Span> leftTab(int row);
std::optional<Span> rightTab(int row);

// The window outline of a row: the union of triangle and tabs, as sorted,
// separate runs.
std::vector<Span> outlineRow(int row);

} // namespace skin

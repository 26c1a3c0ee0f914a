// SPDX-License-Identifier: MIT
// Derivation of the outline from the skin picture, and its RGNDATA encoding.
#include "outlinerule.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>

namespace skin {

namespace {

// Turns a picture into region rectangles and serialises them. deriveOutline asks rowRuns for the
// half-open pixel runs of each row and either stretches the current band's rectangles down or
// starts a new band. encodeOutlineBlock takes such a list, computes its bound and writes
// everything through putLe32. Nothing is shared between the two steps but the rectangle list.
struct Run {
    int left;   // inclusive
    int right;  // exclusive
    friend bool operator==(const Run&, const Run&) = default;
};

std::vector<Run> rowRuns(const RgbPicture& picture, int y)
{
    std::vector<Run> runs;
    const std::uint8_t* row = picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
    // The first non-white pixel is dropped once per row, wherever it stands. Non-white pixels at x
    // = 4, 5, 6 and 9 give the runs {5, 7} and {9, 10}; a row with a single one gives no run.
    bool skippedFirst = false;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* p = row + 3 * x;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255)
            continue;
        if (!skippedFirst) {
            skippedFirst = true;
            continue;
        }
        // Because right is exclusive, a pixel touches the last run exactly when its x equals that
        // right.
        if (!runs.empty() && runs.back().right == x)
            ++runs.back().right;
        else
            runs.push_back({x, x + 1});
    }
    return runs;
}

void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

std::vector<RegionRect> deriveOutline(const RgbPicture& picture)
{
    assert(picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height * 3);
    std::vector<RegionRect> rects;
    std::vector<Run> band;
    std::size_t bandStart = 0;  // index of the band's first rectangle in rects
    for (int y = 0; y < picture.height; ++y) {
        std::vector<Run> runs = rowRuns(picture, y);
        // A blank row fails this test and empties the band, so equal rows on either side of a gap
        // stay separate rectangles.
        if (!runs.empty() && runs == band) {
            // From bandStart to the end lie just the current band's rectangles. If rows 3 and 4
            // both have the run {5, 7}, {5, 3, 7, 4} becomes {5, 3, 7, 5}.
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].bottom = y + 1;
            continue;
        }
        band = std::move(runs);
        // Must be taken before the pushes below, so that it indexes the new band's first
        // rectangle.
        bandStart = rects.size();
        for (const Run& r : band)
            rects.push_back({r.left, y, r.right, y + 1});
    }
    return rects;
}

std::vector<std::uint8_t> encodeOutlineBlock(const std::vector<RegionRect>& rects)
{
    constexpr std::uint32_t kHeaderSize = 32;
    constexpr std::uint32_t kRectSize = 16;
    constexpr std::uint32_t kRdhRectangles = 1;
    // An empty list keeps this all-zero bound instead of the extreme starting values below.
    RegionRect bound{0, 0, 0, 0};
    if (!rects.empty()) {
        bound = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                 std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
        for (const RegionRect& r : rects) {
            bound.left = std::min(bound.left, r.left);
            bound.top = std::min(bound.top, r.top);
            bound.right = std::max(bound.right, r.right);
            bound.bottom = std::max(bound.bottom, r.bottom);
        }
    }
    const auto count = static_cast<std::uint32_t>(rects.size());
    std::vector<std::uint8_t> out;
    // The leading 4 bytes hold N and are not counted in it: two rectangles give N = 64 and a block
    // of 68 bytes.
    out.reserve(4 + kHeaderSize + kRectSize * count);
    putLe32(out, kHeaderSize + kRectSize * count);  // N
    putLe32(out, kHeaderSize);                      // dwSize
    putLe32(out, kRdhRectangles);                   // iType
    putLe32(out, count);                            // nCount
    putLe32(out, kRectSize * count);                // nRgnSize
    for (std::int32_t v : {bound.left, bound.top, bound.right, bound.bottom})
        putLe32(out, static_cast<std::uint32_t>(v));
    for (const RegionRect& r : rects)
        for (std::int32_t v : {r.left, r.top, r.right, r.bottom})
            putLe32(out, static_cast<std::uint32_t>(v));
    return out;
}

} // namespace skin

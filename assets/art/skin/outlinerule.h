// SPDX-License-Identifier: MIT
// The outline rule: the skin picture's non-white runs as banded rectangles, stored as RGNDATA.
#pragma once

#include <cstdint>
#include <vector>

namespace skin {

// A picture as 8-bit RGB triples, row 0 at the top, rows packed.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// A window rectangle, right and bottom exclusive.
struct RegionRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// Row by row, the runs of pixels that are not pure white, the first such pixel
// of each row left out; consecutive rows with alike runs form one band. The
// result is sorted by top, then left, as the window system stores regions.
std::vector<RegionRect> deriveOutline(const RgbPicture& picture);

// The outline block: N as 4 bytes little-endian, then N bytes of RGNDATA (a
// 32-byte header with type RDH_RECTANGLES and the bound, then the rectangles
// as four int32 little-endian each). N = 32 + 16 * rects.size().
std::vector<std::uint8_t> encodeOutlineBlock(const std::vector<RegionRect>& rects);

} // namespace skin

// SPDX-License-Identifier: MIT
// The bundle's layout: written by the cache after a start, checked by every later one.
#include "platform/pictures/picturebundle.h"

#include <cstring>

namespace picturebundle {

namespace {

// Converts a list of pictures to the header and index of a bundle and back, keeping no state. To
// write, place comes first, since it sets the strides and offsets and gives the file size that
// layOutIndex then encodes; the pixel rows must follow in entry order. readIndex recomputes the
// strides and the index end rather than believing the file, so a layout change has to be made on
// both sides.
constexpr unsigned char kMagic[4] = {'V', 'P', 'C', 'B'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint64_t kAlignment = 16;

// Goes from the last byte down, so the first ends up lowest: 01 02 gives 0x0201. Checks no bounds;
// the caller must have done so.
std::uint64_t get(const unsigned char* at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | at[i];
    return v;
}

void put(std::vector<unsigned char>& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> 8 * i));
}

std::uint64_t indexEnd(std::size_t count) { return (kHeaderSize + count * kEntrySize + kAlignment - 1) / kAlignment * kAlignment; }

} // namespace

std::optional<std::vector<Entry>> readIndex(std::span<const unsigned char> file)
{
    const std::uint64_t size = file.size();
    // The size test comes first because the reads after it need a full header.
    if (size < kHeaderSize || size > kLargestBundle || std::memcmp(file.data(), kMagic, 4) != 0 ||
        get(file.data() + 4, 4) != kVersion || get(file.data() + 16, 8) != size)
        return std::nullopt;
    const std::uint64_t count = get(file.data() + 8, 4);
    // Bounds the allocation, and keeps every entry read below inside the file.
    if (count > kMostEntries || indexEnd(count) > size)
        return std::nullopt;
    std::vector<Entry> entries(count);
    // Rows are checked by division: width 5 has stride 32, so 100 bytes left hold 3 rows and
    // height 4 is refused.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* at = file.data() + kHeaderSize + i * kEntrySize;
        Entry& e = entries[i];
        e.key = {get(at, 8), get(at + 8, 8)};
        e.offset = get(at + 16, 8);
        e.width = std::uint32_t(get(at + 24, 4));
        e.height = std::uint32_t(get(at + 28, 4));
        e.stride = std::uint32_t(get(at + 32, 4));
        e.format = std::uint32_t(get(at + 36, 4));
        // All bounded before they are multiplied: stride * height < 2^32 * 2^15.
        if (e.width == 0 || e.width > kLargestSide || e.height == 0 || e.height > kLargestSide ||
            e.stride != strideFor(e.width) || (e.format != kOpaque && e.format != kAlpha) ||
            e.offset % kAlignment != 0 || e.offset < indexEnd(count) || e.offset > size ||
            (size - e.offset) / e.stride < e.height)
            return std::nullopt;
    }
    return entries;
}

std::optional<std::uint64_t> place(std::vector<Entry>& entries)
{
    if (entries.size() > kMostEntries)
        return std::nullopt;
    std::uint64_t at = indexEnd(entries.size());
    for (Entry& e : entries) {
        if (e.width == 0 || e.width > kLargestSide || e.height == 0 || e.height > kLargestSide)
            return std::nullopt;
        e.stride = strideFor(e.width);
        e.offset = at;
        // Strides are multiples of 16, so offsets stay aligned: a lone 5 x 3 picture starts at 80
        // and ends at 176.
        at += std::uint64_t(e.stride) * e.height;
        if (at > kLargestBundle)
            return std::nullopt;
    }
    return at;
}

std::vector<unsigned char> layOutIndex(const std::vector<Entry>& entries, std::uint64_t fileSize)
{
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    put(out, kVersion, 4);
    put(out, entries.size(), 4);
    put(out, 0, 4);
    put(out, fileSize, 8);
    put(out, 0, 8);
    for (const Entry& e : entries) {
        put(out, e.key.digest, 8);
        put(out, e.key.storedSize, 8);
        put(out, e.offset, 8);
        put(out, e.width, 4);
        put(out, e.height, 4);
        put(out, e.stride, 4);
        put(out, e.format, 4);
        put(out, 0, 8);
    }
    out.resize(indexEnd(entries.size()), 0);
    return out;
}

} // namespace picturebundle

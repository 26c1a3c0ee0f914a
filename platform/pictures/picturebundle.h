// SPDX-License-Identifier: MIT
// The layout of the unpacked-picture cache's bundle: one file of pictures' pixels, each found by
// the digest of the bytes it was unpacked from, checked whole before any of it is trusted.
// Standard C++ only: the fuzz target reads it as bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace picturebundle {

// What a picture was unpacked from: a digest of its stored bytes and their length.
struct Key {
    std::uint64_t digest = 0;
    std::uint64_t storedSize = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

enum Format : std::uint32_t { kOpaque = 0, kAlpha = 1 };  // RGB32, ARGB32 premultiplied

// A picture in the bundle: its rows from offset, stride bytes apart (a multiple of 16, the
// smallest that holds a row), each pixel 4 bytes.
struct Entry {
    Key key;
    std::uint64_t offset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    std::uint32_t format = kOpaque;
};

//   "VPCB", then little-endian 32-bit version (1) and entry count, 32 bits of zero, the file's
//   64-bit size, 8 bytes of zero; then per entry 64-bit digest, stored size and offset, 32-bit
//   width, height, stride and format, 8 bytes of zero; then the pixels, 16-byte aligned.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kEntrySize = 48;
constexpr std::uint32_t kLargestSide = 32767;
constexpr std::uint32_t kMostEntries = 4096;
// Every picture of every factor, unpacked, is 30 MB: a bundle larger than this is no bundle of ours.
constexpr std::uint64_t kLargestBundle = 128u << 20;

constexpr std::uint32_t strideFor(std::uint32_t width) { return (width * 4 + 15) / 16 * 16; }

// The entries of the bundle file whose whole bytes are file; none unless the header, every
// entry and every picture's rows lie within it as the layout says. Nothing is read past file.
std::optional<std::vector<Entry>> readIndex(std::span<const unsigned char> file);

// Places pictures (key, width, height and format given) in a bundle: sets each one's stride and
// offset, and gives the file's size; none if they are too many or too large for a bundle.
std::optional<std::uint64_t> place(std::vector<Entry>& entries);

// The header and index of placed entries in a file of fileSize bytes: the bytes before the first
// picture's rows.
std::vector<unsigned char> layOutIndex(const std::vector<Entry>& entries, std::uint64_t fileSize);

} // namespace picturebundle

// SPDX-License-Identifier: MIT
// What chmlib trusts in a CHM file, checked on its bytes: headers, directory, compression
// settings; and the context map read from its bytes. No chmlib, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/help/helpcontext.h"

// Reads exactly length bytes of the file at offset into out; false when the
// file cannot give them all.
using ChmByteReader = std::function<bool(std::uint64_t offset, std::size_t length, std::string& out)>;

// Help pages are small; a larger object is taken for a lying directory.
inline constexpr std::uint64_t kMaxChmObjectSize = 32u << 20;

// chm_lib.h's section numbers and longest internal path (chmfile.cpp checks
// that they agree).
inline constexpr std::uint64_t kChmUncompressedSection = 0;
inline constexpr std::uint64_t kChmCompressedSection = 1;
inline constexpr std::uint64_t kChmMaxPathLength = 512;

// Whether chmlib can open the file of fileSize bytes that read gives, and walk
// and decompress it without going out of bounds, dividing by zero or looping:
// 1. the ITSF header gives the directory and the data offset, both inside the file;
// 2. the directory (ITSP header, the chain of listing blocks from its head,
//    the tree of index blocks from its root) has every entry inside its
//    block, every block number in range, no cycle, no deeper tree than the
//    header's depth, and every object of the uncompressed section inside the
//    file; chains and trees are walked in loops, not by recursion;
// 3. where chm_open would enable LZX, its control data and reset table let
//    chmlib decode, and every compressed object lies inside the stream.
bool chmStructureIsSound(std::uint64_t fileSize, const ChmByteReader& read);
// The same over a file held in memory.
bool chmStructureIsSound(std::string_view file);

// The topic name that the context map gives for context: /#IVB is a 32-bit
// byte length, then pairs of 32-bit (context, offset into /#STRINGS), all
// little-endian; /#STRINGS holds NUL-terminated names. The name is as the
// compiler stored it (possibly an absolute path, possibly with "\"). nullopt
// when the number is unmapped or the map is damaged.
std::optional<std::string> chmContextTopic(std::string_view ivb, std::string_view strings, HelpContext context);

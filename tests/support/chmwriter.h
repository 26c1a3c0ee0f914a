// SPDX-License-Identifier: MIT
// A tiny CHM writer for tests and the fuzz target's mutator: every object uncompressed in one
// listing block, under a chain of index blocks if asked, so that tests can lie in any field.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace chmwriter {

struct Object {
    std::string path; // internal path, "/index.htm"
    std::string data;
};

// Layout of the files written here.
constexpr std::size_t kDirectoryOffset = 0x78;             // after the 0x60 ITSF header and its 0x18 section
constexpr std::size_t kBlockOffset = kDirectoryOffset + 0x54; // the PMGL block
constexpr std::uint32_t kBlockLength = 0x1000;

inline void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char(v >> (8 * i) & 0xFF);
}

inline void put64(std::string& s, std::uint64_t v)
{
    put32(s, std::uint32_t(v));
    put32(s, std::uint32_t(v >> 32));
}

inline void set32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (8 * i) & 0xFF);
}

// ENCINT: 7 bits per byte, most significant first, high bit on all but the last.
inline void putEncInt(std::string& s, std::uint64_t v)
{
    std::string bytes(1, char(v & 0x7F));
    while (v >>= 7)
        bytes.insert(bytes.begin(), char(0x80 | (v & 0x7F)));
    s += bytes;
}

// An /#IVB of (context, offset) pairs; declared overrides the byte length field.
inline std::string ivb(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
                       std::int64_t declared = -1)
{
    std::string s;
    put32(s, declared < 0 ? std::uint32_t(8 * pairs.size()) : std::uint32_t(declared));
    for (const auto& [context, offset] : pairs) {
        put32(s, context);
        put32(s, offset);
    }
    return s;
}

// The headers of a version 3 file whose directory, at kDirectoryOffset, holds
// blocks blocks of blockLength from its first listing block, block 0, under the
// index root (-1 for none) with the index depth given; the data follow it.
inline std::string headers(std::uint32_t blockLength, std::uint64_t blocks, std::uint32_t depth, std::int32_t root)
{
    const std::uint64_t directoryLength = 0x54 + blocks * blockLength;
    std::string f = "ITSF";
    put32(f, 3);
    put32(f, 0x60);
    put32(f, 1);
    put32(f, 0);     // time stamp
    put32(f, 0x40C); // French
    f.append(32, '\0'); // two GUIDs, unused by readers
    put64(f, 0x60);
    put64(f, 0x18);
    put64(f, kDirectoryOffset);
    put64(f, directoryLength);
    put64(f, kDirectoryOffset + directoryLength);
    f.append(0x18, '\0'); // header section 0

    f += "ITSP";
    put32(f, 1);
    put32(f, 0x54);
    put32(f, 0x0A);
    put32(f, blockLength);
    put32(f, 2); // quick-reference density
    put32(f, depth);
    put32(f, std::uint32_t(root));
    put32(f, 0); // first listing block
    put32(f, 0xFFFFFFFF);
    put32(f, std::uint32_t(blocks));
    put32(f, 0xFFFFFFFF);
    put32(f, 0x409);
    f.append(16, '\0');
    f.append(16, '\xFF');
    return f;
}

// The directory of a written file: blocks of blockLength, the listing block
// first, then indexChain index blocks from the root down, each naming the next
// and the last naming the listing block (or, with cycle, the root again).
// depth is the header's index depth; 0 gives the true one.
struct Layout {
    std::uint32_t blockLength = kBlockLength;
    std::uint32_t indexChain = 0;
    std::uint32_t depth = 0;
    bool cycle = false;
};

inline std::string build(const std::vector<Object>& objects, const Layout& layout = {})
{
    std::string entries, data;
    for (const Object& o : objects) {
        putEncInt(entries, o.path.size());
        entries += o.path;
        putEncInt(entries, 0); // uncompressed section
        putEncInt(entries, data.size());
        putEncInt(entries, o.data.size());
        data += o.data;
    }
    const std::uint32_t length = layout.blockLength;
    const std::uint64_t blocks = 1 + std::uint64_t(layout.indexChain);

    std::string f = headers(length, blocks, layout.depth != 0 ? layout.depth : 1 + layout.indexChain,
                            layout.indexChain != 0 ? 1 : -1);
    f.reserve(f.size() + blocks * length + data.size());
    f += "PMGL";
    put32(f, std::uint32_t(length - 0x14 - entries.size()));
    put32(f, 0);
    put32(f, 0xFFFFFFFF); // previous block
    put32(f, 0xFFFFFFFF); // next block
    f += entries;
    f.append(length - 0x14 - entries.size(), '\0');
    // Each index block: one entry of an empty name, which chmlib follows for any path.
    for (std::uint32_t i = 1; i <= layout.indexChain; ++i) {
        const std::uint32_t child = i < layout.indexChain ? i + 1 : layout.cycle ? 1 : 0;
        std::string entry;
        putEncInt(entry, 0);
        putEncInt(entry, child);
        f += "PMGI";
        put32(f, std::uint32_t(length - 8 - entry.size()));
        f += entry;
        f.append(length - 8 - entry.size(), '\0');
    }
    return f + data;
}

inline std::uint64_t get64(const std::string& s, std::size_t at)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | std::uint8_t(s[at + i]);
    return v;
}

inline std::uint64_t readEncInt(const std::string& s, std::size_t& at)
{
    std::uint64_t v = 0;
    while (at < s.size()) {
        const auto byte = std::uint8_t(s[at++]);
        v = v << 7 | (byte & 0x7F);
        if (byte < 0x80)
            break;
    }
    return v;
}

// Where a stored object of a version 3 file lies: the file offset of its data
// and that of its length in the directory entry. The first directory entry
// whose name is path is taken; data is npos when there is none.
struct Location {
    std::size_t data = std::string::npos;
    std::size_t lengthField = std::string::npos;
};

inline Location locate(const std::string& file, const std::string& path)
{
    const std::size_t name = file.find(path);
    if (name == std::string::npos || name == 0 || std::uint8_t(file[name - 1]) != path.size())
        return {};
    std::size_t at = name + path.size();
    readEncInt(file, at); // section
    const std::uint64_t start = readEncInt(file, at);
    return {std::size_t(get64(file, 0x58) + start), at};
}

inline void save(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace chmwriter

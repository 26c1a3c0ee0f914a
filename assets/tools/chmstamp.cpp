// SPDX-License-Identifier: MIT
// Build step after chmcmd: the compiler writes the time of day it ran (in milliseconds) into
// the file's header and into the /#SYSTEM time stamp entry; this writes a fixed one there
// instead, so the same sources always give the same bytes. chmlib, and so the help viewer,
// reads neither.
#include <chm_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeaderStampOffset = 0x10;    // 32-bit big-endian, in the ITSF header
constexpr std::size_t kContentOffsetField = 0x58;   // 64-bit little-endian, ITSF version 3
constexpr unsigned kSystemStampCode = 10;           // /#SYSTEM entry: 32-bit little-endian

std::uint64_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

void putLe32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

int fail(const char* file, const char* why)
{
    std::fprintf(stderr, "chmstamp: %s: %s\n", file, why);
    return 1;
}

} // namespace

// chmstamp FILE.chm MILLISECONDS_OF_THE_DAY
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.chm MILLISECONDS_OF_THE_DAY\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const auto stamp = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));

    // Where /#SYSTEM lies inside the uncompressed section, as chmlib finds it.
    chmUnitInfo system{};
    {
        chmFile* chm = chm_open(path);
        if (!chm)
            return fail(path, "not a CHM file");
        const int found = chm_resolve_object(chm, "/#SYSTEM", &system);
        chm_close(chm);
        if (found != CHM_RESOLVE_SUCCESS || system.space != CHM_UNCOMPRESSED)
            return fail(path, "no uncompressed /#SYSTEM");
    }

    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.size() < kContentOffsetField + 8 || std::memcmp(bytes.data(), "ITSF", 4) != 0 || le(bytes, 4, 4) != 3)
        return fail(path, "not an ITSF version 3 header");

    for (int i = 0; i < 4; ++i)
        bytes[kHeaderStampOffset + std::size_t(i)] = static_cast<unsigned char>(stamp >> (8 * (3 - i)));

    // /#SYSTEM: a 32-bit version, then entries of a 16-bit code, a 16-bit length and the data.
    const std::uint64_t begin = le(bytes, kContentOffsetField, 8) + system.start;
    const std::uint64_t end = begin + system.length;
    if (end > bytes.size() || system.length < 4)
        return fail(path, "/#SYSTEM lies outside the file");
    bool stamped = false;
    for (std::uint64_t at = begin + 4; at + 4 <= end;) {
        const auto code = unsigned(le(bytes, at, 2));
        const auto length = std::size_t(le(bytes, at + 2, 2));
        if (at + 4 + length > end)
            return fail(path, "damaged /#SYSTEM entry");
        if (code == kSystemStampCode && length == 4) {
            putLe32(bytes, at + 4, stamp);
            stamped = true;
        }
        at += 4 + length;
    }
    if (!stamped)
        return fail(path, "no time stamp entry in /#SYSTEM");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good() ? 0 : fail(path, "cannot write");
}

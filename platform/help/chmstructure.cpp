// SPDX-License-Identifier: MIT
// The structure check of a CHM file, on its bytes: every field chmlib trusts, walked in loops.
#include "platform/help/chmstructure.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::uint32_t le32(const unsigned char* p) noexcept
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) noexcept
{
    return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
}

// Layout of the headers, as chmlib reads them.
constexpr std::size_t kItsfV2Length = 0x58;
constexpr std::size_t kItsfV3Length = 0x60; // chmlib reads this much for either version
constexpr std::size_t kItspLength = 0x54;
constexpr std::size_t kPmglHeaderLength = 0x14;
constexpr std::size_t kPmgiHeaderLength = 0x08;
constexpr std::uint32_t kMaxBlockLength = 0x10000; // real files use 0x1000 or 0x2000
constexpr std::uint64_t kMaxDirectoryLength = 64u << 20;
// chmlib reads the listing chain block by block: 2^16 blocks is 256 MiB of
// real 4 KiB blocks, and a pass of tens of milliseconds over tiny ones.
constexpr std::uint64_t kMaxBlockCount = 1u << 16;
// Levels of the directory, listing blocks included, as the ITSP header counts
// them. chmlib walks one block per level on every lookup; real files have 1 to
// 3, and a tree of 16 levels that branches at all outgrows the directory.
constexpr std::uint32_t kMaxIndexDepth = 16;

// A directory block, seen as bytes.
struct Block {
    const unsigned char* data;
    std::size_t length;
};

// Reads an ENCINT (7 bits per byte, high bit set on all bytes but the last)
// from [pos, end); false when it runs past end or beyond 63 bits.
bool readEncInt(const unsigned char*& pos, const unsigned char* end, std::uint64_t& value) noexcept
{
    value = 0;
    for (int n = 0; n < 9; ++n) {
        if (pos >= end)
            return false;
        const unsigned char byte = *pos++;
        value = value << 7 | (byte & 0x7F);
        if (byte < 0x80)
            return true;
    }
    return false;
}

// The entries of one block lie in [header, length - free space).
bool entryArea(const Block& b, std::size_t header, const unsigned char*& pos,
               const unsigned char*& end) noexcept
{
    const std::uint32_t freeSpace = le32(b.data + 4);
    if (freeSpace > b.length - header)
        return false;
    pos = b.data + header;
    end = b.data + b.length - freeSpace;
    return true;
}

bool readName(const unsigned char*& pos, const unsigned char* end, bool allowEmpty) noexcept
{
    std::uint64_t length = 0;
    if (!readEncInt(pos, end, length) || length > kChmMaxPathLength || (length == 0 && !allowEmpty) ||
        length > std::uint64_t(end - pos))
        return false;
    pos += length;
    return true;
}

// One stored object, as a listing block gives it.
struct Entry {
    std::string path;
    std::uint64_t space;
    std::uint64_t start;
    std::uint64_t length;
};

// The directory that chmlib will walk: the ITSP header, the chain of listing
// blocks (PMGL) from the head and the tree of index blocks (PMGI) from the
// root, with every entry inside its block, every block number in range, no
// cycle, no deeper tree than the header's depth, and every object of the
// uncompressed section inside the file. Chains and trees are walked in loops.
// The entries of every listing block reached either way are collected.
class DirectoryCheck {
public:
    DirectoryCheck(const std::string& dir, std::uint64_t dataOffset, std::uint64_t fileSize)
        : m_dir(dir), m_dataOffset(dataOffset), m_fileSize(fileSize)
    {
    }

    bool run()
    {
        const auto* h = reinterpret_cast<const unsigned char*>(m_dir.data());
        if (m_dir.size() < kItspLength || std::memcmp(h, "ITSP", 4) != 0 || le32(h + 4) != 1 ||
            le32(h + 8) != kItspLength)
            return false;
        m_blockLength = le32(h + 0x10);
        if (m_blockLength < 0x20 || m_blockLength > kMaxBlockLength)
            return false;
        m_blockCount = (m_dir.size() - kItspLength) / m_blockLength;
        if (m_blockCount > kMaxBlockCount)
            return false;
        m_indexDepth = le32(h + 0x18);
        const auto root = std::int32_t(le32(h + 0x1C));
        const auto head = std::int32_t(le32(h + 0x20));
        if (!inRange(head) || m_indexDepth > kMaxIndexDepth)
            return false;
        m_state.assign(m_blockCount, Unseen);
        if (!checkListingChain(head))
            return false;
        return checkIndexTree(root < 0 ? head : root);
    }

    const std::vector<Entry>& entries() const noexcept { return m_entries; }

private:
    enum State : unsigned char { Unseen, Visiting, Done };

    bool inRange(std::int64_t n) const noexcept { return n >= 0 && std::uint64_t(n) < m_blockCount; }

    Block block(std::int64_t n) const noexcept
    {
        const auto* base = reinterpret_cast<const unsigned char*>(m_dir.data()) + kItspLength;
        return {base + std::size_t(n) * m_blockLength, m_blockLength};
    }

    bool isListing(const Block& b) const noexcept { return std::memcmp(b.data, "PMGL", 4) == 0; }
    bool isIndex(const Block& b) const noexcept { return std::memcmp(b.data, "PMGI", 4) == 0; }

    bool checkListing(const Block& b)
    {
        const unsigned char* pos = nullptr;
        const unsigned char* end = nullptr;
        if (!isListing(b) || !entryArea(b, kPmglHeaderLength, pos, end))
            return false;
        while (pos < end) {
            const unsigned char* name = pos;
            std::uint64_t space = 0, start = 0, length = 0;
            if (!readName(pos, end, false) || !readEncInt(pos, end, space) ||
                !readEncInt(pos, end, start) || !readEncInt(pos, end, length))
                return false;
            if (space > kChmCompressedSection)
                return false;
            if (space == kChmUncompressedSection &&
                (start > m_fileSize || length > m_fileSize ||
                 m_dataOffset + start + length > m_fileSize))
                return false;
            std::uint64_t nameLength = 0;
            readEncInt(name, end, nameLength);
            m_entries.push_back({std::string(reinterpret_cast<const char*>(name), std::size_t(nameLength)),
                                 space, start, length});
        }
        return true;
    }

    bool checkListingChain(std::int64_t n)
    {
        while (n != -1) {
            if (!inRange(n) || m_state[std::size_t(n)] != Unseen)
                return false;
            const Block b = block(n);
            if (!checkListing(b))
                return false;
            m_state[std::size_t(n)] = Done;
            n = std::int32_t(le32(b.data + 0x10));
        }
        return true;
    }

    // An index block on the path from the root, and where its next entry lies.
    struct Frame {
        std::size_t block;
        const unsigned char* pos;
        const unsigned char* end;
    };

    // Depth-first over the index blocks, with the path from the root kept
    // here rather than on the call stack: a file decides how deep it goes.
    bool checkIndexTree(std::int64_t root)
    {
        if (!inRange(root))
            return false;
        std::vector<Frame> path;
        path.reserve(m_indexDepth);
        if (!enter(std::size_t(root), path))
            return false;
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.pos == top.end) {
                m_state[top.block] = Done;
                path.pop_back();
                continue;
            }
            std::uint64_t child = 0;
            if (!readName(top.pos, top.end, true) || !readEncInt(top.pos, top.end, child) ||
                child >= m_blockCount || !enter(std::size_t(child), path))
                return false;
        }
        return true;
    }

    // Block n, named by the last block of path (or the root): a listing block
    // is checked at once, an index block goes onto path. A block already on
    // path is a cycle; an index block below the header's depth is refused.
    bool enter(std::size_t n, std::vector<Frame>& path)
    {
        State& state = m_state[n];
        if (state == Done)
            return true;
        if (state == Visiting)
            return false;
        const Block b = block(std::int64_t(n));
        if (isListing(b)) {
            state = Done;
            return checkListing(b);
        }
        Frame frame{n, nullptr, nullptr};
        if (!isIndex(b) || path.size() + 1 >= m_indexDepth ||
            !entryArea(b, kPmgiHeaderLength, frame.pos, frame.end))
            return false;
        state = Visiting;
        path.push_back(frame);
        return true;
    }

    const std::string& m_dir;
    std::uint64_t m_dataOffset;
    std::uint64_t m_fileSize;
    std::uint32_t m_blockLength = 0;
    std::uint64_t m_blockCount = 0;
    std::uint32_t m_indexDepth = 1;
    std::vector<State> m_state;
    std::vector<Entry> m_entries;
};

constexpr const char* kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";
constexpr const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
constexpr const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

// The entry chmlib finds for path: it compares names without regard to case.
// A name stored twice is ambiguous, and is reported through ambiguous.
const Entry* findEntry(const std::vector<Entry>& entries, const char* path, bool& ambiguous)
{
    const Entry* found = nullptr;
    for (const Entry& e : entries) {
        if (strcasecmp(e.path.c_str(), path) != 0)
            continue;
        if (found)
            ambiguous = true;
        found = &e;
    }
    return found;
}

// The layouts chmlib reads: a reset table header of 0x28 bytes, control data
// of 0x18 bytes at least and at most its 256-byte buffer.
constexpr std::size_t kResetTableHeaderLength = 0x28;
constexpr std::size_t kControlDataMinLength = 0x18;
constexpr std::size_t kControlDataMaxLength = 256;

// What chm_open reads to enable LZX.
struct LzxSettings {
    std::string resetTable;
    std::string controlData;
    std::uint64_t contentLength = 0;
};

enum class Lzx { Disabled, Enabled, Refused };

// chmlib enables LZX inside chm_open exactly when the three objects above are
// in the uncompressed section and the reset table has version 2. It then
// computes windows per reset from the control data, dividing by half the
// window size even when the control data is short or fails its own checks, so
// in that case the file must not reach it (Refused). Files that leave
// compression disabled are sound: their compressed objects cannot be read.
Lzx readLzxSettings(const ChmByteReader& read, std::uint64_t dataOffset, const std::vector<Entry>& entries, LzxSettings& out)
{
    bool ambiguous = false;
    const Entry* resetTable = findEntry(entries, kResetTable, ambiguous);
    const Entry* content = findEntry(entries, kContent, ambiguous);
    const Entry* controlData = findEntry(entries, kControlData, ambiguous);
    if (ambiguous)
        return Lzx::Refused;
    if (!resetTable || !content || !controlData || resetTable->space != kChmUncompressedSection ||
        content->space != kChmUncompressedSection || controlData->space != kChmUncompressedSection ||
        resetTable->length < kResetTableHeaderLength)
        return Lzx::Disabled;
    if (resetTable->length > kMaxChmObjectSize ||
        !read(dataOffset + resetTable->start, std::size_t(resetTable->length), out.resetTable))
        return Lzx::Refused;
    if (le32(reinterpret_cast<const unsigned char*>(out.resetTable.data())) != 2)
        return Lzx::Disabled;
    if (controlData->length > kControlDataMaxLength)
        return Lzx::Disabled; // chm_open refuses the file
    if (controlData->length < kControlDataMinLength ||
        !read(dataOffset + controlData->start, std::size_t(controlData->length), out.controlData))
        return Lzx::Refused;
    out.contentLength = content->length;
    return Lzx::Enabled;
}

// The window size of the control data, if chmlib can decode with it: in 32-bit
// arithmetic that wraps as chmlib's does, it divides by half the window size
// and by the reset block count, and needs a window of 2^15 to 2^21 bytes.
std::optional<std::uint32_t> lzxWindowSize(const std::string& control)
{
    const auto* c = reinterpret_cast<const unsigned char*>(control.data());
    std::uint32_t resetInterval = le32(c + 0x0C);
    std::uint32_t windowSize = le32(c + 0x10);
    const std::uint32_t windowsPerReset = le32(c + 0x14);
    if (le32(c + 8) == 2) { // version 2 counts in units of 0x8000 bytes
        resetInterval *= 0x8000u;
        windowSize *= 0x8000u;
    }
    if (std::memcmp(c + 4, "LZXC", 4) != 0 || windowSize < 2 || resetInterval == 0 ||
        resetInterval % (windowSize / 2) != 0)
        return std::nullopt;
    const std::uint32_t resetBlockCount = resetInterval / (windowSize / 2) * windowsPerReset;
    const bool powerOfTwo = (windowSize & (windowSize - 1)) == 0;
    if (!powerOfTwo || windowSize < (1u << 15) || windowSize > (1u << 21) || resetBlockCount == 0)
        return std::nullopt;
    return windowSize;
}

// The uncompressed length the reset table gives, if chmlib can find every
// block through it: chmlib divides by the block length, reads each compressed
// block, whose length the table gives, into a buffer of block length + 6144
// bytes, and finds the block of an object by its address alone.
std::optional<std::uint64_t> lzxUncompressedLength(const LzxSettings& lzx, std::uint32_t windowSize)
{
    const auto* t = reinterpret_cast<const unsigned char*>(lzx.resetTable.data());
    const std::uint32_t blockCount = le32(t + 4);
    const std::uint32_t tableOffset = le32(t + 0x0C);
    const std::uint64_t uncompressedLength = le64(t + 0x10);
    const std::uint64_t compressedLength = le64(t + 0x18);
    const std::uint64_t blockLength = le64(t + 0x20);
    constexpr std::uint64_t kSlack = 6144;
    if (blockLength == 0 || blockLength > windowSize || blockCount == 0 || compressedLength > lzx.contentLength ||
        tableOffset > lzx.resetTable.size() || (lzx.resetTable.size() - tableOffset) / 8 < blockCount ||
        uncompressedLength > std::uint64_t(blockCount) * blockLength)
        return std::nullopt;
    std::uint64_t previous = 0;
    for (std::uint32_t i = 0; i <= blockCount; ++i) {
        const std::uint64_t address = i < blockCount ? le64(t + tableOffset + 8 * std::size_t(i))
                                                     : compressedLength;
        if (address < previous || address - previous > blockLength + kSlack)
            return std::nullopt;
        previous = address;
    }
    return uncompressedLength;
}

// Once chm_open has enabled LZX, chmlib trusts its settings and the place of
// every compressed object: all of them are checked here.
bool compressionIsSound(const ChmByteReader& read, std::uint64_t dataOffset, const std::vector<Entry>& entries)
{
    LzxSettings lzx;
    switch (readLzxSettings(read, dataOffset, entries, lzx)) {
    case Lzx::Disabled:
        return true;
    case Lzx::Refused:
        return false;
    case Lzx::Enabled:
        break;
    }
    const std::optional<std::uint32_t> windowSize = lzxWindowSize(lzx.controlData);
    const std::optional<std::uint64_t> length = windowSize ? lzxUncompressedLength(lzx, *windowSize) : std::nullopt;
    return length && std::all_of(entries.begin(), entries.end(), [&](const Entry& e) {
               return e.space != kChmCompressedSection || (e.start <= *length && e.length <= *length - e.start);
           });
}

} // namespace

// 1. the header, 2. DirectoryCheck, 3. compressionIsSound.
bool chmStructureIsSound(std::uint64_t fileSize, const ChmByteReader& read)
{
    std::string header;
    if (fileSize < kItsfV3Length || !read(0, kItsfV3Length, header))
        return false;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    const std::uint32_t version = le32(h + 4);
    const std::uint32_t headerLength = le32(h + 8);
    if (std::memcmp(h, "ITSF", 4) != 0 || (version != 2 && version != 3) ||
        headerLength < (version == 2 ? kItsfV2Length : kItsfV3Length))
        return false;
    const std::uint64_t dirOffset = le64(h + 0x48);
    const std::uint64_t dirLength = le64(h + 0x50);
    if (dirOffset > fileSize || dirLength > fileSize - dirOffset || dirLength > kMaxDirectoryLength)
        return false;
    const std::uint64_t dataOffset = version == 3 ? le64(h + 0x58) : dirOffset + dirLength;
    if (dataOffset > fileSize)
        return false;

    std::string dir;
    if (!read(dirOffset, std::size_t(dirLength), dir))
        return false;
    DirectoryCheck check(dir, dataOffset, fileSize);
    return check.run() && compressionIsSound(read, dataOffset, check.entries());
}


bool chmStructureIsSound(std::string_view file)
{
    return chmStructureIsSound(file.size(), [file](std::uint64_t offset, std::size_t length, std::string& out) {
        if (offset > file.size() || length > file.size() - offset)
            return false;
        out.assign(file.substr(std::size_t(offset), length));
        return true;
    });
}

std::optional<std::string> chmContextTopic(std::string_view ivb, std::string_view strings, HelpContext context)
{
    if (ivb.size() < 4)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(ivb.data());
    const std::uint32_t length = le32(p);
    if (length > ivb.size() - 4)
        return std::nullopt;
    for (std::size_t i = 0; i + 8 <= length; i += 8) {
        if (le32(p + 4 + i) != context)
            continue;
        const std::uint32_t offset = le32(p + 8 + i);
        const std::size_t nul = offset < strings.size() ? strings.find('\0', offset) : std::string_view::npos;
        if (nul == std::string_view::npos)
            return std::nullopt;
        return std::string(strings.substr(offset, nul - offset));
    }
    return std::nullopt;
}

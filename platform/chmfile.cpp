// SPDX-License-Identifier: MIT
// The CHM reader: a check of the file's structure, then chmlib behind RAII.
#include "platform/chmfile.h"

#include <chm_lib.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>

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
    if (!readEncInt(pos, end, length) || length > CHM_MAX_PATHLEN || (length == 0 && !allowEmpty) ||
        length > std::uint64_t(end - pos))
        return false;
    pos += length;
    return true;
}

// The directory that chmlib will walk: the ITSP header, the chain of listing
// blocks (PMGL) from the head and the tree of index blocks (PMGI) from the
// root, with every entry inside its block, every block number in range, no
// cycle, and every object of the uncompressed section inside the file.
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
        const auto root = std::int32_t(le32(h + 0x1C));
        const auto head = std::int32_t(le32(h + 0x20));
        if (!inRange(head))
            return false;
        m_state.assign(m_blockCount, Unseen);
        if (!checkListingChain(head))
            return false;
        return checkIndexTree(root < 0 ? head : root);
    }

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

    bool checkListing(const Block& b) const noexcept
    {
        const unsigned char* pos = nullptr;
        const unsigned char* end = nullptr;
        if (!isListing(b) || !entryArea(b, kPmglHeaderLength, pos, end))
            return false;
        while (pos < end) {
            std::uint64_t space = 0, start = 0, length = 0;
            if (!readName(pos, end, false) || !readEncInt(pos, end, space) ||
                !readEncInt(pos, end, start) || !readEncInt(pos, end, length))
                return false;
            if (space > CHM_COMPRESSED)
                return false;
            if (space == CHM_UNCOMPRESSED &&
                (start > m_fileSize || length > m_fileSize ||
                 m_dataOffset + start + length > m_fileSize))
                return false;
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

    // Depth-first over the index blocks; Visiting marks the current path.
    bool checkIndexTree(std::int64_t n)
    {
        if (!inRange(n))
            return false;
        State& state = m_state[std::size_t(n)];
        if (state == Done)
            return true;
        if (state == Visiting)
            return false;
        const Block b = block(n);
        if (isListing(b)) {
            state = Done;
            return checkListing(b);
        }
        const unsigned char* pos = nullptr;
        const unsigned char* end = nullptr;
        if (!isIndex(b) || !entryArea(b, kPmgiHeaderLength, pos, end))
            return false;
        state = Visiting;
        while (pos < end) {
            std::uint64_t child = 0;
            if (!readName(pos, end, true) || !readEncInt(pos, end, child) ||
                child >= m_blockCount || !checkIndexTree(std::int64_t(child)))
                return false;
        }
        m_state[std::size_t(n)] = Done;
        return true;
    }

    const std::string& m_dir;
    std::uint64_t m_dataOffset;
    std::uint64_t m_fileSize;
    std::uint32_t m_blockLength = 0;
    std::uint64_t m_blockCount = 0;
    std::vector<State> m_state;
};

// 1. The ITSF header gives the directory and the data offset, both inside the file.
// 2. The directory passes DirectoryCheck.
bool structureIsSound(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const auto size = std::streamoff(in.tellg());
    if (size < std::streamoff(kItsfV3Length))
        return false;
    const auto fileSize = std::uint64_t(size);

    unsigned char h[kItsfV3Length];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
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

    std::string dir(std::size_t(dirLength), '\0');
    in.seekg(std::streamoff(dirOffset));
    if (!in.read(dir.data(), std::streamsize(dir.size())))
        return false;
    return DirectoryCheck(dir, dataOffset, fileSize).run();
}

constexpr const char* kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";
constexpr const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
constexpr const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

std::optional<std::string> readObject(chmFile* file, const char* path)
{
    chmUnitInfo info{};
    if (chm_resolve_object(file, path, &info) != CHM_RESOLVE_SUCCESS ||
        info.length > ChmFile::kMaxObjectSize)
        return std::nullopt;
    std::string bytes(std::size_t(info.length), '\0');
    if (info.length != 0 &&
        chm_retrieve_object(file, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            LONGINT64(info.length)) != LONGINT64(info.length))
        return std::nullopt;
    return bytes;
}

bool inUncompressedSpace(chmFile* file, const char* path)
{
    chmUnitInfo info{};
    return chm_resolve_object(file, path, &info) == CHM_RESOLVE_SUCCESS &&
           info.space == CHM_UNCOMPRESSED;
}

struct Entry {
    std::string path;
    int space;
    std::uint64_t start;
    std::uint64_t length;
};

int collectEntry(chmFile*, chmUnitInfo* info, void* context)
{
    static_cast<std::vector<Entry>*>(context)->push_back(
        {info->path, info->space, info->start, info->length});
    return CHM_ENUMERATOR_CONTINUE;
}

// chmlib enables LZX exactly when the three objects below are in the
// uncompressed section and pass its own checks. It then trusts the rest: it
// divides by the block length and the reset block count, needs a window of
// 2^15 to 2^21 bytes, reads each compressed block, whose length the reset
// table gives, into a buffer of block length + 6144 bytes, and finds the block
// of an object by its address alone. All of that is checked here. Files that
// leave compression disabled are sound: their compressed objects cannot be read.
bool compressionIsSound(chmFile* file, const std::vector<Entry>& entries)
{
    if (!inUncompressedSpace(file, kResetTable) || !inUncompressedSpace(file, kContent) ||
        !inUncompressedSpace(file, kControlData))
        return true;
    const auto table = readObject(file, kResetTable);
    if (!table || table->size() < 0x28 ||
        le32(reinterpret_cast<const unsigned char*>(table->data())) != 2)
        return true;
    const auto control = readObject(file, kControlData);
    if (!control || control->size() < 0x18)
        return true;
    const auto* t = reinterpret_cast<const unsigned char*>(table->data());
    const auto* c = reinterpret_cast<const unsigned char*>(control->data());

    // 1. The control data, in 32-bit arithmetic that wraps as chmlib's does.
    std::uint32_t resetInterval = le32(c + 0x0C);
    std::uint32_t windowSize = le32(c + 0x10);
    const std::uint32_t windowsPerReset = le32(c + 0x14);
    if (le32(c + 8) == 2) { // version 2 counts in units of 0x8000 bytes
        resetInterval *= 0x8000u;
        windowSize *= 0x8000u;
    }
    if (std::memcmp(c + 4, "LZXC", 4) != 0 || windowSize < 2 || resetInterval == 0 ||
        resetInterval % (windowSize / 2) != 0)
        return true;
    const std::uint32_t resetBlockCount = resetInterval / (windowSize / 2) * windowsPerReset;
    const bool powerOfTwo = (windowSize & (windowSize - 1)) == 0;
    if (!powerOfTwo || windowSize < (1u << 15) || windowSize > (1u << 21) || resetBlockCount == 0)
        return false;

    // 2. The reset table: block addresses in order, each block small enough.
    const std::uint32_t blockCount = le32(t + 4);
    const std::uint32_t tableOffset = le32(t + 0x0C);
    const std::uint64_t uncompressedLength = le64(t + 0x10);
    const std::uint64_t compressedLength = le64(t + 0x18);
    const std::uint64_t blockLength = le64(t + 0x20);
    constexpr std::uint64_t kSlack = 6144;
    const auto content = std::find_if(entries.begin(), entries.end(),
                                      [](const Entry& e) { return e.path == kContent; });
    if (blockLength == 0 || blockLength > windowSize || blockCount == 0 || content == entries.end() ||
        compressedLength > content->length || tableOffset > table->size() ||
        (table->size() - tableOffset) / 8 < blockCount ||
        uncompressedLength > std::uint64_t(blockCount) * blockLength)
        return false;
    std::uint64_t previous = 0;
    for (std::uint32_t i = 0; i <= blockCount; ++i) {
        const std::uint64_t address = i < blockCount ? le64(t + tableOffset + 8 * std::size_t(i))
                                                     : compressedLength;
        if (address < previous || address - previous > blockLength + kSlack)
            return false;
        previous = address;
    }

    // 3. Every compressed object lies inside the uncompressed length.
    return std::all_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.space != CHM_COMPRESSED ||
               (e.start <= uncompressedLength && e.length <= uncompressedLength - e.start);
    });
}

std::string internalPath(std::string_view path)
{
    std::string p(path);
    if (p.empty() || (p[0] != '/' && p.rfind("::", 0) != 0))
        p.insert(p.begin(), '/');
    return p;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() &&
           strncasecmp(s.data() + s.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

} // namespace

void ChmFile::Closer::operator()(chmFile* file) const noexcept
{
    chm_close(file);
}

ChmFile::ChmFile() noexcept = default;
ChmFile::ChmFile(ChmFile&& other) noexcept = default;
ChmFile& ChmFile::operator=(ChmFile&& other) noexcept = default;
ChmFile::~ChmFile() = default;

ChmFile::ChmFile(const std::string& path)
{
    if (!structureIsSound(path))
        return;
    std::unique_ptr<chmFile, Closer> file(chm_open(path.c_str()));
    if (!file)
        return;
    std::vector<Entry> entries;
    constexpr int kAllFiles =
        CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_META | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES;
    if (!chm_enumerate(file.get(), kAllFiles, collectEntry, &entries) ||
        !compressionIsSound(file.get(), entries))
        return;
    m_file = std::move(file);
    for (Entry& e : entries)
        m_objects.push_back(std::move(e.path));
}

const std::string* ChmFile::find(std::string_view path) const
{
    const std::string p = internalPath(path);
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const std::string& o) {
        return strcasecmp(o.c_str(), p.c_str()) == 0;
    });
    return it == m_objects.end() ? nullptr : &*it;
}

bool ChmFile::contains(std::string_view path) const
{
    return find(path) != nullptr;
}

std::optional<std::string> ChmFile::read(std::string_view path) const
{
    const std::string* stored = find(path);
    if (!stored)
        return std::nullopt;
    return readObject(m_file.get(), stored->c_str());
}

// /#IVB: a 32-bit byte length, then pairs of 32-bit (context, offset into
// /#STRINGS), all little-endian. /#STRINGS: NUL-terminated topic names.
// Compilers store the name as the topic's path at compile time (possibly
// absolute, possibly with "\"), so the longest "/" suffix that names a stored
// file is the topic.
std::optional<std::string> ChmFile::resolveContext(std::uint32_t context) const
{
    const auto ivb = read("/#IVB");
    const auto strings = read("/#STRINGS");
    if (!ivb || !strings || ivb->size() < 4)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(ivb->data());
    const std::uint32_t length = le32(p);
    if (length > ivb->size() - 4)
        return std::nullopt;
    for (std::size_t i = 0; i + 8 <= length; i += 8) {
        if (le32(p + 4 + i) != context)
            continue;
        const std::uint32_t offset = le32(p + 8 + i);
        const std::size_t nul = offset < strings->size() ? strings->find('\0', offset) : std::string::npos;
        if (nul == std::string::npos)
            return std::nullopt;
        std::string name = internalPath(std::string_view(*strings).substr(offset, nul - offset));
        std::replace(name.begin(), name.end(), '\\', '/');
        for (std::size_t slash = 0; slash != std::string::npos; slash = name.find('/', slash + 1)) {
            if (const std::string* stored = find(std::string_view(name).substr(slash)))
                return *stored;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ChmFile::contentsPath() const
{
    for (const std::string& o : m_objects) {
        if (o.size() > 1 && o[0] == '/' && o[1] != '#' && o[1] != '$' && endsWithNoCase(o, ".hhc"))
            return o;
    }
    return std::nullopt;
}

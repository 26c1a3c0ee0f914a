// SPDX-License-Identifier: MIT
// A structure-aware mutator for the CHM target: it lays the directory of an input out again.
//
// Byte mutations rarely turn a help file into one with a long chain or a deep
// tree of directory blocks: the blocks must name each other and the headers
// must agree. One mutation in three therefore reads the input's directory
// entries and its data (or takes a few small pages when the input is no CHM)
// and writes them again under sane headers, with a random directory: block
// length, entries per listing block, extra listing blocks, the index tree's
// fan-out, a chain of index blocks above its root as long as the size allows,
// and now and then a cycle, a wrong index depth or a block number out of range.
// The data section is kept as it is, so compressed objects stay readable.
#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/chmwriter.h"

using chmwriter::put32;
using chmwriter::putEncInt;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

struct Entry {
    std::string name;
    std::uint64_t space = 0;
    std::uint64_t start = 0;
    std::uint64_t length = 0;
};

struct Archive {
    std::vector<Entry> entries;
    std::string data; // the file from the data offset on
};

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t le64(const std::uint8_t* p)
{
    return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
}

bool readEncInt(const std::uint8_t*& pos, const std::uint8_t* end, std::uint64_t& value)
{
    value = 0;
    for (int n = 0; n < 9 && pos < end; ++n) {
        const std::uint8_t byte = *pos++;
        value = value << 7 | (byte & 0x7F);
        if (byte < 0x80)
            return true;
    }
    return false;
}

// The entries of every listing block and the data section, as far as they read.
std::optional<Archive> readArchive(const std::uint8_t* file, std::size_t size)
{
    if (size < 0x60 || std::memcmp(file, "ITSF", 4) != 0)
        return std::nullopt;
    const std::uint64_t dirOffset = le64(file + 0x48);
    const std::uint64_t dirLength = le64(file + 0x50);
    if (dirOffset > size || dirLength > size - dirOffset || dirLength < 0x54)
        return std::nullopt;
    const std::uint64_t dataOffset = le32(file + 4) == 3 ? le64(file + 0x58) : dirOffset + dirLength;
    const std::uint8_t* dir = file + dirOffset;
    const std::uint32_t blockLength = le32(dir + 0x10);
    if (std::memcmp(dir, "ITSP", 4) != 0 || blockLength < 0x20 || dataOffset > size)
        return std::nullopt;
    Archive archive;
    archive.data.assign(reinterpret_cast<const char*>(file + dataOffset), size - dataOffset);
    for (std::uint64_t at = 0x54; at + blockLength <= dirLength && archive.entries.size() < 4096; at += blockLength) {
        const std::uint8_t* b = dir + at;
        if (std::memcmp(b, "PMGL", 4) != 0 || le32(b + 4) > blockLength - 0x14)
            continue;
        const std::uint8_t* pos = b + 0x14;
        const std::uint8_t* end = b + blockLength - le32(b + 4);
        while (pos < end) {
            Entry e;
            std::uint64_t nameLength = 0;
            if (!readEncInt(pos, end, nameLength) || nameLength > std::uint64_t(end - pos))
                break;
            e.name.assign(reinterpret_cast<const char*>(pos), std::size_t(nameLength));
            pos += nameLength;
            if (!readEncInt(pos, end, e.space) || !readEncInt(pos, end, e.start) || !readEncInt(pos, end, e.length))
                break;
            archive.entries.push_back(std::move(e));
        }
    }
    return archive;
}

// A few uncompressed pages with a context map, for inputs that are no CHM.
Archive smallArchive()
{
    Archive a;
    const auto add = [&](const char* name, std::string bytes) {
        a.entries.push_back({name, 0, a.data.size(), bytes.size()});
        a.data += bytes;
    };
    std::string ivb;
    put32(ivb, 8);
    put32(ivb, 1000);
    put32(ivb, 1);
    add("/#IVB", ivb);
    add("/#STRINGS", std::string("\0/index.htm\0", 12));
    add("/index.htm", "<html><body><p>Aide</p></body></html>");
    add("/Orvane.hhc", "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                       "<param name=\"Local\" value=\"index.htm\"></OBJECT></UL>");
    return a;
}

std::string entryBytes(const Entry& e)
{
    std::string s;
    putEncInt(s, e.name.size());
    s += e.name;
    putEncInt(s, e.space);
    putEncInt(s, e.start);
    putEncInt(s, e.length);
    return s;
}

// One directory block: a signature, the free space, a header rest and the entries.
std::string makeBlock(const char* signature, std::size_t headerLength, const std::string& headerRest,
                      const std::string& entries, std::uint32_t blockLength)
{
    std::string b = signature;
    put32(b, std::uint32_t(blockLength - headerLength - entries.size()));
    b += headerRest;
    b += entries;
    b.resize(blockLength, '\0');
    return b;
}

std::string listingHeader(std::int32_t next)
{
    std::string s;
    put32(s, 0);
    put32(s, 0xFFFFFFFF); // previous block, unused by readers
    put32(s, std::uint32_t(next));
    return s;
}

class Layout {
public:
    explicit Layout(std::mt19937& random) : m_random(random) {}

    // The archive under a random directory, at most maxSize bytes; empty when it does not fit.
    std::string write(Archive archive, std::size_t maxSize)
    {
        const std::size_t fixed = chmwriter::kDirectoryOffset + 0x54;
        if (fixed + archive.data.size() + 0x20 > maxSize)
            return {};
        constexpr std::uint32_t kLengths[] = {0x20, 0x40, 0x100, 0x1000, 0x2000};
        m_blockLength = chance(4) ? 0x20 + pick(0x10000 - 0x20) : kLengths[pick(std::size(kLengths))];
        m_budget = (maxSize - fixed - archive.data.size()) / m_blockLength;
        if (m_budget == 0)
            return {};
        // chmlib finds a child by name: the entries go in order.
        std::stable_sort(archive.entries.begin(), archive.entries.end(), [](const Entry& a, const Entry& b) {
            return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
        });
        layListing(archive.entries);
        layIndex();
        return file(archive.data);
    }

private:
    bool chance(unsigned n) { return m_random() % n == 0; }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : m_random() % n; }

    // The listing blocks in one chain from block 0, each with up to perBlock
    // entries, then empty ones to lengthen the chain.
    void layListing(const std::vector<Entry>& entries)
    {
        const std::size_t perBlock = chance(3) ? 1 : 1 + pick(64);
        std::vector<std::string> contents;
        std::vector<std::string> firstNames;
        std::string current;
        std::size_t inCurrent = 0;
        for (const Entry& e : entries) {
            const std::string bytes = entryBytes(e);
            if (bytes.size() > m_blockLength - 0x14)
                continue;
            if (inCurrent == perBlock || current.size() + bytes.size() > m_blockLength - 0x14) {
                contents.push_back(std::move(current));
                current.clear();
                inCurrent = 0;
            }
            if (inCurrent == 0)
                firstNames.push_back(e.name);
            current += bytes;
            ++inCurrent;
        }
        contents.push_back(std::move(current));
        if (firstNames.size() < contents.size())
            firstNames.emplace_back();
        if (contents.size() > m_budget)
            contents.resize(m_budget);
        if (chance(4)) {
            const std::size_t extra = pick((m_budget - contents.size()) / 2 + 1);
            contents.resize(contents.size() + (chance(2) ? extra : std::min<std::size_t>(extra, 64)));
        }
        firstNames.resize(contents.size());
        const bool loops = chance(16);
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const std::int32_t next = i + 1 < contents.size() ? std::int32_t(i + 1) : loops ? 0 : -1;
            m_blocks.push_back(makeBlock("PMGL", 0x14, listingHeader(next), contents[i], m_blockLength));
        }
        m_level.clear();
        for (std::size_t i = 0; i < contents.size(); ++i)
            m_level.push_back({firstNames[i], i});
    }

    struct Child {
        std::string name;
        std::size_t block;
    };

    void addIndexBlock(std::vector<Child>& next, const std::vector<Child>& children)
    {
        std::string entries;
        for (const Child& c : children) {
            putEncInt(entries, c.name.size());
            entries += c.name;
            putEncInt(entries, c.block);
        }
        next.push_back({children.front().name, m_blocks.size()});
        m_blocks.push_back(makeBlock("PMGI", 0x08, "", entries, m_blockLength));
    }

    // Levels of index blocks over the listing blocks, then a chain of one-entry
    // index blocks above the root: the tree's depth and the chain's length are
    // what the deep parts of a reader meet.
    void layIndex()
    {
        m_root = -1;
        m_depth = 1;
        if (chance(4))
            return;
        const std::size_t fanOut = 2 + pick(chance(2) ? 4 : 200);
        while ((m_level.size() > 1 || m_depth == 1) && m_blocks.size() < m_budget) {
            std::vector<Child> next;
            std::vector<Child> group;
            std::size_t bytes = 0;
            for (const Child& c : m_level) {
                if (m_blocks.size() >= m_budget)
                    break;
                const std::size_t size = c.name.size() + 6;
                if (!group.empty() && (group.size() == fanOut || bytes + size > m_blockLength - 0x08)) {
                    addIndexBlock(next, group);
                    group.clear();
                    bytes = 0;
                }
                if (size > m_blockLength - 0x08)
                    continue;
                group.push_back(c);
                bytes += size;
            }
            if (group.empty() || m_blocks.size() >= m_budget)
                break;
            addIndexBlock(next, group);
            m_level = std::move(next);
            ++m_depth;
        }
        if (m_level.empty() || m_depth == 1)
            return;
        std::size_t chain = 0;
        if (chance(2)) {
            const std::size_t room = m_budget > m_blocks.size() ? m_budget - m_blocks.size() : 0;
            chain = chance(2) ? pick(room + 1) : std::min<std::size_t>(pick(24), room);
        }
        const std::size_t firstChained = m_blocks.size();
        for (std::size_t i = 0; i < chain; ++i) {
            std::vector<Child> next;
            addIndexBlock(next, {{"", m_level.front().block}});
            m_level = std::move(next);
            ++m_depth;
        }
        m_root = std::int32_t(m_level.front().block);
        if (chance(12) && chain > 0) {
            // The lowest chain block names the root instead of the tree.
            std::string& b = m_blocks[firstChained];
            std::string entry;
            putEncInt(entry, 0);
            putEncInt(entry, std::uint64_t(m_root));
            b = makeBlock("PMGI", 0x08, "", entry, m_blockLength);
        }
    }

    std::string file(const std::string& data)
    {
        std::uint32_t depth = m_depth;
        if (chance(8))
            depth = chance(2) ? m_depth - 1 : std::uint32_t(m_random());
        std::int32_t root = m_root;
        if (chance(32))
            root = std::int32_t(m_random() % (m_blocks.size() + 2));
        std::string f = chmwriter::headers(m_blockLength, m_blocks.size(), depth, root);
        f.reserve(f.size() + m_blocks.size() * m_blockLength + data.size());
        for (const std::string& b : m_blocks)
            f += b;
        return f + data;
    }

    std::mt19937& m_random;
    std::uint32_t m_blockLength = 0x1000;
    std::size_t m_budget = 0;
    std::vector<std::string> m_blocks;
    std::vector<Child> m_level;
    std::int32_t m_root = -1;
    std::uint32_t m_depth = 1;
};

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::mt19937 random(seed);
    if (random() % 3 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::optional<Archive> archive = readArchive(data, size);
    if (!archive || archive->entries.empty() || random() % 8 == 0)
        archive = smallArchive();
    const std::string file = Layout(random).write(std::move(*archive), maxSize);
    if (file.empty() || file.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, file.data(), file.size());
    // Now and then a byte mutation on top, within the same size limit.
    return random() % 4 == 0 ? LLVMFuzzerMutate(data, file.size(), maxSize) : file.size();
}

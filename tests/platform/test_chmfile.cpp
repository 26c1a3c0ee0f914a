// SPDX-License-Identifier: MIT
// Tests of the CHM reader: the built help file, context resolution and damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/help/chmfile.h"
#include "platform/help/chmstructure.h"
#include "support/chmwriter.h"
#include "support/rowname.h"

// Checks that ChmFile finds pages and help contexts in sound files and refuses damaged ones. The
// input is the built help file, small files made by chmwriter, or copies of either with bytes
// patched or cut off. Table-driven tests take a row, produce its bytes, save them under a path
// made from the row's name, and open that path. The damage and index tests also give the same
// bytes to chmStructureIsSound and hold both answers to one expectation. Rows that patch the built
// file carry a function instead of bytes, because their offsets are known only once that file has
// been read.
void PrintTo(ChmFile::Failure failure, std::ostream* os)
{
    // The enumerator's integer value is the index, so the order here must follow the enum. A new
    // enumerator needs its name added, or the lookup runs past the end.
    constexpr const char* kNames[] = {"None", "Missing", "NotAFile", "Unreadable", "Damaged", "NoLibrary"};
    *os << kNames[int(failure)];
}

namespace {

using rowname::PrintTo;

std::string readAll(const std::string& path)
{
    // Binary mode keeps every byte as stored. A file that cannot be opened yields an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tempPath(const std::string& name)
{
    // The rows' names become file names, so two tests that use the same suffix must not share a
    // row name, unless one adds a prefix as "index-" and "mutated-" do.
    return testing::TempDir() + "velmo_chm_" + name;
}

TEST(ChmFileTest, BuiltHelpMapsTheMainContextToTheMainPage)
{
    const ChmFile chm(VELMO_HELP_FILE);
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.resolveContext(kMainHelpContext), "/index.htm");
    // Neighbouring and zero contexts must give nothing, which shows that the lookup wants an exact
    // match and has no default page.
    EXPECT_EQ(chm.resolveContext(kMainHelpContext + 1), std::nullopt);
    EXPECT_EQ(chm.resolveContext(0), std::nullopt);

    const auto page = chm.read("/index.htm");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<title>Aide de Calc Velmo</title>"), std::string::npos);
    EXPECT_NE(page->find("charset=utf-8"), std::string::npos);
    // This path has no leading slash, and further down the case differs from the stored name:
    // lookups accept both forms.
    const auto picture = chm.read("images/touches.png");
    ASSERT_TRUE(picture);
    // The first eight bytes are the PNG signature. It holds no NUL, so comparing with a plain
    // literal covers all of it, and its CR LF pair would show up any newline conversion.
    EXPECT_EQ(picture->substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_TRUE(chm.contains("/STYLE.CSS"));
    EXPECT_FALSE(chm.contains("/absent.htm"));
    EXPECT_EQ(chm.read("/absent.htm"), std::nullopt);
    EXPECT_EQ(chm.size("/index.htm"), page->size());
    EXPECT_EQ(chm.size("IMAGES/touches.png"), picture->size());
    EXPECT_EQ(chm.size("/absent.htm"), std::nullopt);
    EXPECT_EQ(chm.contentsPath(), "/Orvane.hhc");
    const auto& objects = chm.objects();
    // The list includes internal objects such as the context map, but no folder entries, which
    // would end in a slash. Calling back() relies on no listed name being empty.
    EXPECT_NE(std::find(objects.begin(), objects.end(), "/#IVB"), objects.end());
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](const std::string& o) { return o.back() == '/'; }), 0);
}

// The key diagram and its twin for a device pixel ratio of 2, at twice its size.
TEST(ChmFileTest, BuiltHelpHasTheKeyDiagramAtBothDensities)
{
    const ChmFile chm(VELMO_HELP_FILE);
    // Gives width and height from the PNG header, or 0 by 0 when the picture is absent, too short
    // or no PNG, so that a failure shows as a size mismatch. 24 bytes are needed: 8 of signature,
    // 8 of chunk length and type, then two 4-byte numbers at 16 and 20.
    const auto pngSize = [&](const char* path) {
        const auto png = chm.read(path);
        if (!png || png->size() < 24 || png->compare(0, 8, "\x89PNG\r\n\x1A\n") != 0)
            return std::pair<std::uint32_t, std::uint32_t>{};
        // Each byte goes through uint8_t before it is widened, since char may be signed. The width
        // 683 is 0x02AB: a signed 0xAB would widen to 0xFFFFFFAB and overwrite the higher bytes.
        const auto be32 = [&](std::size_t at) {
            return std::uint32_t(std::uint8_t((*png)[at])) << 24 | std::uint32_t(std::uint8_t((*png)[at + 1])) << 16 |
                   std::uint32_t(std::uint8_t((*png)[at + 2])) << 8 | std::uint32_t(std::uint8_t((*png)[at + 3]));
        };
        return std::pair{be32(16), be32(20)};
    };
    EXPECT_EQ(pngSize("/images/touches.png"), (std::pair<std::uint32_t, std::uint32_t>{683, 345}));
    EXPECT_EQ(pngSize("/images/touches@2x.png"), (std::pair<std::uint32_t, std::uint32_t>{1366, 690}));
}

struct ResolveCase {
    const char* name;
    std::vector<chmwriter::Object> objects;
    HelpContext context;
    // No value means that the context must resolve to nothing although the file itself opens.
    std::optional<std::string> topic;
};

// Builds the object list of a small help file: the context map, its string table, then the pages,
// which all get the same body because these tests look only at names.
std::vector<chmwriter::Object> withMap(std::string ivb, std::string strings,
                                       std::vector<std::string> pages = {"/index.htm"})
{
    std::vector<chmwriter::Object> objects{{"/#IVB", std::move(ivb)}, {"/#STRINGS", std::move(strings)}};
    for (auto& p : pages)
        objects.push_back({std::move(p), "<html></html>"});
    return objects;
}

// The length is given because the string starts with a NUL, where the plain constructor would
// stop. The leading NUL takes offset 0, so the 26-character path starts at offset 1, and its own
// NUL makes 28. This must stay above the table that uses it, as both are initialised in order of
// definition.
const std::string kStrings("\0/home/build/help/index.htm\0", 28);

// Each pair is a context and an offset into the strings. Offset 1 gives
// /home/build/help/index.htm, whose endings are matched against the stored names: with both
// /help/index.htm and /index.htm stored, the longer one wins. The second argument of ivb sets the
// length the map declares: 8 covers just the first pair, so context 1000 in the second is not
// found, and 0x100 claims more than there is, so nothing is.
const ResolveCase kResolveCases[] = {
    {"CompilePathGivesStoredFile", withMap(chmwriter::ivb({{1000, 1}}), kStrings), 1000, "/index.htm"},
    {"LongestSuffixWins", withMap(chmwriter::ivb({{1000, 1}}), kStrings, {"/index.htm", "/help/index.htm"}),
     1000, "/help/index.htm"},
    {"RelativeName", withMap(chmwriter::ivb({{7, 1}}), std::string("\0index.htm\0", 11)), 7, "/index.htm"},
    {"BackslashPath", withMap(chmwriter::ivb({{7, 0}}), std::string("C:\\aide\\pages\\a.htm\0", 20), {"/pages/a.htm"}),
     7, "/pages/a.htm"},
    {"CaseOfStoredName", withMap(chmwriter::ivb({{7, 0}}), std::string("/x/INDEX.HTM\0", 13)), 7, "/index.htm"},
    {"LaterPair", withMap(chmwriter::ivb({{5, 0}, {1000, 1}}), kStrings), 1000, "/index.htm"},
    {"Unmapped", withMap(chmwriter::ivb({{1000, 1}}), kStrings), 1001, std::nullopt},
    {"LengthLies", withMap(chmwriter::ivb({{1000, 1}}, 0x100), kStrings), 1000, std::nullopt},
    {"LengthHidesPair", withMap(chmwriter::ivb({{5, 0}, {1000, 1}}, 8), kStrings), 1000, std::nullopt},
    {"ShortIvb", withMap(std::string("\x08\x00", 2), kStrings), 1000, std::nullopt},
    {"OffsetPastStrings", withMap(chmwriter::ivb({{1000, 500}}), kStrings), 1000, std::nullopt},
    {"NameWithoutNul", withMap(chmwriter::ivb({{1000, 1}}), std::string("\0/index.htm", 11)), 1000, std::nullopt},
    {"TopicNotStored", withMap(chmwriter::ivb({{1000, 1}}), kStrings, {"/other.htm"}), 1000, std::nullopt},
    {"NoStrings", {{"/#IVB", chmwriter::ivb({{1000, 1}})}, {"/index.htm", "x"}}, 1000, std::nullopt},
    {"NoMap", {{"/index.htm", "x"}}, 1000, std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResolveContextTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveContextTest, GivesTheStoredTopicOrNothing)
{
    const ResolveCase& c = GetParam();
    const std::string path = tempPath(std::string(c.name) + ".chm");
    chmwriter::save(path, chmwriter::build(c.objects));
    const ChmFile chm(path);
    // Opening is required even of rows that expect no topic: a missing or faulty context map costs
    // the lookup, not the file.
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.resolveContext(c.context), c.topic);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveContextTest, testing::ValuesIn(kResolveCases),
                         rowname::of<ResolveCase>);

// A sound file of the writer, then the same bytes damaged at one place.
std::string craftedFile()
{
    // One context and one page are enough for a sound file, so whatever a patched copy is refused
    // for comes from the patch.
    return chmwriter::build(withMap(chmwriter::ivb({{1000, 1}}), kStrings));
}

// Takes the bytes by value, so the caller's sound copy stays intact and can serve the next row.
std::string patched32(std::string bytes, std::size_t at, std::uint32_t value)
{
    chmwriter::set32(bytes, at, value);
    return bytes;
}

struct DamageCase {
    const char* name;
    std::string bytes;
};

// A function and not a constant table, so that the built help file is read when the test runs and
// not during static initialisation.
std::vector<DamageCase> damageCases()
{
    const std::string built = readAll(VELMO_HELP_FILE);
    // The fixed seed gives the same garbage on every run, as the standard defines this generator's
    // sequence.
    std::mt19937 random(1000);
    std::string garbage(4096, '\0');
    std::generate(garbage.begin(), garbage.end(), [&] { return char(random()); });
    const std::string crafted = craftedFile();
    using chmwriter::kBlockOffset;
    using chmwriter::kDirectoryOffset;
    // The patched fields are the directory's offset in the header (0x48), the directory's block
    // length (0x10) and first listing block (0x20), and a listing block's free space (4) and next
    // block (0x10). A next block of 0 makes block 0 follow itself, and a free space of 0 makes the
    // padding count as entries.
    return {
        {"Empty", ""},
        {"Garbage", garbage},
        {"GarbageAfterSignature", "ITSF" + garbage},
        {"BuiltHelpTruncatedToHalf", built.substr(0, built.size() / 2)},
        {"BuiltHelpTruncatedInDirectory", built.substr(0, 0x200)},
        {"BuiltHelpShortByOneByte", built.substr(0, built.size() - 1)},
        {"CraftedTruncated", crafted.substr(0, crafted.size() - 3)},
        {"DirectoryPastEnd", patched32(crafted, 0x48, 0x7FFFFFFF)},
        {"ListingBlockLoops", patched32(crafted, kBlockOffset + 0x10, 0)},
        {"HeadBlockOutOfRange", patched32(crafted, kDirectoryOffset + 0x20, 5)},
        {"BlockLengthZero", patched32(crafted, kDirectoryOffset + 0x10, 0)},
        {"BlockLengthHuge", patched32(crafted, kDirectoryOffset + 0x10, 0x7FFFFFFF)},
        {"EntriesRunPastBlock", patched32(crafted, kBlockOffset + 4, 0)},
        {"FreeSpaceBeyondBlock", patched32(crafted, kBlockOffset + 4, 0x2000)},
        {"HeadIsNoListingBlock", patched32(crafted, kBlockOffset, 0x49474D50 /* "PMGI" */)},
    };
}

TEST(ChmFileTest, DamagedFilesStayClosed)
{
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(chmStructureIsSound(c.bytes));
        const std::string path = tempPath(std::string(c.name) + ".chm");
        chmwriter::save(path, c.bytes);
        const ChmFile chm(path);
        EXPECT_FALSE(chm.isOpen());
        // The reason matters as much as the refusal: even an empty file counts as damaged, not as
        // missing.
        EXPECT_EQ(chm.failure(), ChmFile::Failure::Damaged);
        // A closed reader must still answer each query, with an empty result, so callers need not
        // test isOpen first.
        EXPECT_TRUE(chm.objects().empty());
        EXPECT_EQ(chm.read("/index.htm"), std::nullopt);
        EXPECT_EQ(chm.resolveContext(1000), std::nullopt);
        EXPECT_EQ(chm.contentsPath(), std::nullopt);
    }
}

// Directories with a chain of index blocks above the listing block. chmlib
// walks the chain on every lookup and loops for good on a cycle; the check
// walks it without recursion and refuses cycles, chains deeper than the
// header's index depth (at most 16 levels) and more than 2^16 blocks.
struct IndexTreeCase {
    const char* name;
    chmwriter::Layout layout;
    // The answer expected of both the structure check and the reader.
    bool opens;
};

void PrintTo(const IndexTreeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Depth counts the listing block too: three index blocks make four levels, so a header depth of 4
// passes and 3 does not. Likewise 15 index blocks reach the limit of 16 levels and 16 exceed it.
// The block limit is met by 65 535 index blocks plus the listing block, 65 536 in all. Those long
// chains are refused all the same, being far deeper than 16 levels.
const IndexTreeCase kIndexTreeCases[] = {
    {"OneIndexLevel", {.indexChain = 1}, true},
    {"ChainAsDeepAsHeader", {.indexChain = 3, .depth = 4}, true},
    {"ChainDeeperThanHeader", {.indexChain = 3, .depth = 3}, false},
    {"HeaderDepthOneUnderIndexRoot", {.indexChain = 1, .depth = 1}, false},
    {"FifteenIndexLevels", {.indexChain = 15}, true},
    {"SixteenIndexLevels", {.indexChain = 16}, false},
    {"HeaderDepthHuge", {.indexChain = 1, .depth = 0xFFFFFFFF}, false},
    {"RootNamesItself", {.indexChain = 1, .cycle = true}, false},
    {"ChainLoopsToRoot", {.indexChain = 5, .depth = 7, .cycle = true}, false},
    // As many blocks as a directory may have, the listing block and 65 535 index blocks.
    {"LongestChain", {.blockLength = 32, .indexChain = 65535}, false},
    {"LongestChainUnderSmallDepth", {.blockLength = 32, .indexChain = 65535, .depth = 4}, false},
    {"LongestCycle", {.blockLength = 32, .indexChain = 65535, .depth = 4, .cycle = true}, false},
    {"OneBlockTooMany", {.blockLength = 32, .indexChain = 65536, .depth = 4}, false},
    // 300 000 blocks of 32 bytes, each naming the next: 9.6 MB.
    {"DeepChain", {.blockLength = 32, .indexChain = 300000}, false},
};

class IndexTreeTest : public testing::TestWithParam<IndexTreeCase> {};

TEST_P(IndexTreeTest, OpensOnlyWhatChmlibCanWalk)
{
    const IndexTreeCase& c = GetParam();
    const std::string path = tempPath(std::string("index-") + c.name + ".chm");
    const std::string bytes = chmwriter::build({{"/a", "<p>1</p>"}}, c.layout);
    EXPECT_EQ(chmStructureIsSound(bytes), c.opens);
    chmwriter::save(path, bytes);
    // The path is removed as soon as the reader has opened it. On POSIX systems an open file stays
    // readable after that, so the read below still works, and the larger files, up to 9.6 MB, do
    // not pile up.
    const ChmFile chm(path);
    ::unlink(path.c_str());
    EXPECT_EQ(chm.isOpen(), c.opens);
    if (c.opens) {
        EXPECT_EQ(chm.read("/a"), "<p>1</p>"); // found by chmlib through the index chain
    } else {
        EXPECT_EQ(chm.failure(), ChmFile::Failure::Damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IndexTreeTest, testing::ValuesIn(kIndexTreeCases), rowname::of<IndexTreeCase>);

// A damaged directory may hold names that chmlib reads as empty (a NUL
// first) or as a folder's; they name no stored file.
TEST(ChmFileTest, EntriesWithoutAFileNameAreLeftOut)
{
    const std::string path = tempPath("nameless.chm");
    // Lengths are given to keep the embedded NULs. Read up to the NUL, the first name is empty and
    // the last is "/a/", a folder.
    const std::vector<chmwriter::Object> objects = {
        {std::string("\0x", 2), "x"}, {"/index.htm", "<p>1</p>"}, {std::string("/a/\0b", 5), "y"}};
    chmwriter::save(path, chmwriter::build(objects));
    const ChmFile chm(path);
    // Such entries are skipped one by one; they do not make the whole file count as damaged.
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.objects(), std::vector<std::string>{"/index.htm"});
    EXPECT_EQ(chm.read("/index.htm"), "<p>1</p>");
}

// Copies of the built help file with one field of what chmlib trusts
// damaged, and what the structure check and the reader make of each.
enum class Outcome {
    Closed,        // the check refuses the bytes: the file is damaged
    Opens,         // sound: the main page reads as in the built file
    OpensNoPages,  // sound, but chm_open leaves LZX off: the compressed pages read nothing
};

struct MutationCase {
    const char* name;
    // Changes the bytes in place and may shorten them. It is given a fresh copy of the built file,
    // so it can look up offsets there.
    std::function<void(std::string& file)> damage;
    Outcome outcome;
};

void PrintTo(const MutationCase& c, std::ostream* os)
{
    *os << c.name;
}

// The control data and the reset table describe the compressed section and are themselves stored
// uncompressed, which is why their fields can be patched directly in the file.
const char* const kControlDataName = "::DataSpace/Storage/MSCompressed/ControlData";
const char* const kResetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

// Gives the offset of the stream's first byte in the file, or npos if the directory has no such
// name.
std::size_t controlData(const std::string& file)
{
    return chmwriter::locate(file, kControlDataName).data;
}

std::size_t resetTable(const std::string& file)
{
    return chmwriter::locate(file, kResetTableName).data;
}

// Offsets in the built file: its directory (ITSP) lies where the header says.
std::size_t directory(const std::string& file)
{
    return std::size_t(chmwriter::get64(file, 0x48));
}

// Returns a patch to be run later. The base is passed as a function since the table is built
// before any file is read; the arguments are captured by value because they are gone by the time
// the patch runs.
auto set32At(std::size_t (*base)(const std::string&), std::size_t offset, std::uint32_t value)
{
    return [=](std::string& file) { chmwriter::set32(file, base(file) + offset, value); };
}

auto set64At(std::size_t (*base)(const std::string&), std::size_t offset, std::uint64_t value)
{
    // Written as two 32-bit halves, low half first, as the format is little-endian: 0x100000000
    // becomes a 0 followed by a 1. The base is looked up again for the second half, so it must not
    // depend on the field being written.
    return [=](std::string& file) {
        chmwriter::set32(file, base(file) + offset, std::uint32_t(value));
        chmwriter::set32(file, base(file) + offset + 4, std::uint32_t(value >> 32));
    };
}

// Base for header fields, whose offsets count from the start of the file; it exists to fit the
// function pointer the patch makers take.
std::size_t fileStart(const std::string&)
{
    return 0;
}

// The new size is worked out from the undamaged bytes and must not exceed their number, as resize
// would then append NULs instead of cutting.
auto truncateTo(std::size_t (*size)(const std::string&))
{
    return [=](std::string& file) { file.resize(size(file)); };
}

// Overwrites the length in the stream's directory entry, not the stream. Such lengths hold seven
// bits per byte, with the top bit announcing another byte, so one char reaches at most 0x7F, and
// this works as long as the stored length takes one byte.
auto controlDataLength(char length)
{
    return [=](std::string& file) { file[chmwriter::locate(file, kControlDataName).lengthField] = length; };
}

// In the control data, 4 is the signature, 8 the version, 0x0C the reset interval, 0x10 the window
// size and 0x14 the windows per reset. The rows use the unit of 0x8000: a window of 0x20000 units
// is 2^32 bytes, which is 0 in 32 bits, and 0x100 units are 8 MiB, above LZX's largest window of 2
// MiB.
const MutationCase kMutationCases[] = {
    // The control data (version 2 counts the window and reset interval in units of 0x8000).
    {"ControlWindowSizeZero", set32At(controlData, 0x10, 0), Outcome::Closed},
    {"ControlWindowSizeOne", [](std::string& f) {
         // Version 1 counts in bytes, so the window really is one byte; under version 2 the same 1
         // would mean 32 KiB. As 1 is a power of two, that rule alone would not refuse it.
         chmwriter::set32(f, controlData(f) + 8, 1);
         chmwriter::set32(f, controlData(f) + 0x10, 1);
     }, Outcome::Closed},
    {"ControlWindowSizeWrapsToZero", set32At(controlData, 0x10, 0x20000), Outcome::Closed},
    {"ControlWindowNotPowerOfTwo", [](std::string& f) {
         chmwriter::set32(f, controlData(f) + 8, 1);
         // 0x18000 is three times 0x8000 and so no power of two. The interval gets the same value,
         // to leave the window as the fault.
         chmwriter::set32(f, controlData(f) + 0x0C, 0x18000);
         chmwriter::set32(f, controlData(f) + 0x10, 0x18000);
     }, Outcome::Closed},
    {"ControlWindowTooLarge", set32At(controlData, 0x10, 0x100), Outcome::Closed},
    {"ControlResetIntervalZero", set32At(controlData, 0x0C, 0), Outcome::Closed},
    {"ControlResetIntervalNotAMultiple", [](std::string& f) {
         chmwriter::set32(f, controlData(f) + 8, 1);
         // The window of 0x10000 is valid by itself, which leaves the interval of 3 bytes as the
         // reason to refuse.
         chmwriter::set32(f, controlData(f) + 0x0C, 3);
         chmwriter::set32(f, controlData(f) + 0x10, 0x10000);
     }, Outcome::Closed},
    {"ControlWindowsPerResetZero", set32At(controlData, 0x14, 0), Outcome::Closed},
    {"ControlSignature", set32At(controlData, 4, 0x44585A4C /* "LZXD" */), Outcome::Closed},
    {"ControlDataShort", controlDataLength(0x10), Outcome::Closed},
    {"ControlDataEmpty", controlDataLength(0), Outcome::Closed},
    {"ControlDataLongerThanChmlibReads", controlDataLength(0x7F), Outcome::Opens},
    // The reset table.
    {"ResetTableVersion", set32At(resetTable, 0, 3), Outcome::OpensNoPages},
    {"ResetTableBlockCountZero", set32At(resetTable, 4, 0), Outcome::Closed},
    {"ResetTableBlockCountHuge", set32At(resetTable, 4, 0xFFFFFFFF), Outcome::Closed},
    {"ResetTableOffsetPastEnd", set32At(resetTable, 0x0C, 0x10000), Outcome::Closed},
    {"ResetTableUncompressedLengthShort", set64At(resetTable, 0x10, 1), Outcome::Closed},
    {"ResetTableCompressedLengthHuge", set64At(resetTable, 0x18, 0x7FFFFFFF), Outcome::Closed},
    {"ResetTableBlockLengthZero", set64At(resetTable, 0x20, 0), Outcome::Closed},
    {"ResetTableBlockLengthHuge", set64At(resetTable, 0x20, 0x100000000), Outcome::Closed},
    {"ResetTableAddressesBackwards", [](std::string& f) {
         // The block addresses start at 0x28, so 0x30 is the second one. Setting it one past the
         // compressed length puts it beyond the end of the data and beyond any valid address after
         // it.
         const std::uint64_t compressed = chmwriter::get64(f, resetTable(f) + 0x18);
         set64At(resetTable, 0x30, compressed + 1)(f);
     }, Outcome::Closed},
    // The directory.
    {"DirectorySignature", set32At(directory, 0, 0x50535449 + 1), Outcome::Closed},
    {"DirectoryBlockLengthZero", set32At(directory, 0x10, 0), Outcome::Closed},
    {"DirectoryRootOutOfRange", set32At(directory, 0x1C, 7), Outcome::Closed},
    {"DirectoryHeadOutOfRange", set32At(directory, 0x20, 7), Outcome::Closed},
    {"ListingFreeSpaceHuge", set32At(directory, 0x54 + 4, 0xFFFFFF00), Outcome::Closed},
    {"ListingNextIsItself", set32At(directory, 0x54 + 0x10, 0), Outcome::Closed},
    {"ListingEntriesRunPastBlock", set32At(directory, 0x54 + 4, 0), Outcome::Closed},
    // The header.
    {"HeaderSignature", set32At(fileStart, 0, 0x46535449 + 1), Outcome::Closed},
    {"HeaderVersion", set32At(fileStart, 4, 4), Outcome::Closed},
    {"HeaderLengthShort", set32At(fileStart, 8, 0x20), Outcome::Closed},
    {"HeaderDirectoryPastEnd", set64At(fileStart, 0x48, 0x7FFFFFFF), Outcome::Closed},
    {"HeaderDirectoryLengthHuge", set64At(fileStart, 0x50, ~std::uint64_t(0)), Outcome::Closed},
    {"HeaderDataOffsetPastEnd", set64At(fileStart, 0x58, 0x7FFFFFFF), Outcome::Closed},
    // Truncations.
    {"ZeroLength", truncateTo([](const std::string&) { return std::size_t(0); }), Outcome::Closed},
    {"TruncatedInHeader", truncateTo([](const std::string&) { return std::size_t(0x40); }), Outcome::Closed},
    {"TruncatedInDirectory", truncateTo([](const std::string& f) { return directory(f) + 0x200; }), Outcome::Closed},
    {"TruncatedBeforeData", truncateTo([](const std::string& f) { return std::size_t(chmwriter::get64(f, 0x58)); }),
     Outcome::Closed},
    {"TruncatedInControlData", truncateTo([](const std::string& f) { return controlData(f) + 0x10; }),
     Outcome::Closed},
    {"TruncatedInCompressedData", truncateTo([](const std::string& f) { return f.size() * 3 / 4; }),
     Outcome::Closed},
    {"ShortByOneByte", truncateTo([](const std::string& f) { return f.size() - 1; }), Outcome::Closed},
};

class MutatedHelpTest : public testing::TestWithParam<MutationCase> {};

TEST_P(MutatedHelpTest, CheckAndReaderAgree)
{
    const MutationCase& c = GetParam();
    const std::string built = readAll(VELMO_HELP_FILE);
    std::string bytes = built;
    // Both streams must be found before the damage is done: npos plus a field offset would wrap
    // round to a small number and patch the start of the file instead.
    ASSERT_NE(controlData(bytes), std::string::npos);
    ASSERT_NE(resetTable(bytes), std::string::npos);
    c.damage(bytes);
    // Two of the three outcomes count as sound: the check judges whether the file can be walked,
    // not whether its pages can be unpacked.
    EXPECT_EQ(chmStructureIsSound(bytes), c.outcome != Outcome::Closed);
    const std::string path = tempPath(std::string("mutated-") + c.name + ".chm");
    chmwriter::save(path, bytes);
    const ChmFile chm(path);
    ::unlink(path.c_str());
    switch (c.outcome) {
    case Outcome::Closed:
        EXPECT_FALSE(chm.isOpen());
        EXPECT_EQ(chm.failure(), ChmFile::Failure::Damaged);
        break;
    case Outcome::Opens:
        ASSERT_TRUE(chm.isOpen());
        // The expected page comes from the undamaged file, so the longer control data must not
        // change a single byte of it.
        EXPECT_EQ(chm.read("/index.htm"), ChmFile(VELMO_HELP_FILE).read("/index.htm"));
        break;
    case Outcome::OpensNoPages:
        ASSERT_TRUE(chm.isOpen());
        // The directory is not compressed, so names are still found, while reading a page or
        // resolving a context gives nothing.
        EXPECT_TRUE(chm.contains("/index.htm"));
        EXPECT_EQ(chm.read("/index.htm"), std::nullopt);
        EXPECT_EQ(chm.resolveContext(kMainHelpContext), std::nullopt);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltHelp, MutatedHelpTest, testing::ValuesIn(kMutationCases),
                         rowname::of<MutationCase>);

TEST(ChmFileTest, MissingFileStaysClosed)
{
    EXPECT_FALSE(ChmFile(tempPath("does-not-exist.chm")).isOpen());
    EXPECT_EQ(ChmFile(tempPath("does-not-exist.chm")).failure(), ChmFile::Failure::Missing);
    // A missing folder on the way is reported just as a missing file is.
    EXPECT_EQ(ChmFile(tempPath("no-folder/Orvane.chm")).failure(), ChmFile::Failure::Missing);
    EXPECT_FALSE(ChmFile(testing::TempDir()).isOpen()); // a folder
    EXPECT_EQ(ChmFile(VELMO_HELP_FILE).failure(), ChmFile::Failure::None);
}

// What is no regular file is refused at once, without reading: a named pipe
// with no writer would block a plain open for good.
TEST(ChmFileTest, SpecialFilesAreRefusedAtOnce)
{
    const std::string fifo = tempPath("pipe.chm");
    ::unlink(fifo.c_str());
    // mkfifo fails on an existing path, so a pipe left by an interrupted run is removed first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = testing::TempDir();
    // Reading would go wrong differently for each: the pipe blocks, /dev/zero never ends and
    // /dev/null looks like an empty file. The last would then count as damaged, so the expected
    // NotAFile shows that the kind of file is decided before its content.
    for (const std::string& path : {fifo, folder, std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const ChmFile chm(path);
        EXPECT_FALSE(chm.isOpen());
        EXPECT_EQ(chm.failure(), ChmFile::Failure::NotAFile);
    }
    ::unlink(fifo.c_str());
}

TEST(ChmFileTest, MovedFileKeepsItsHandle)
{
    ChmFile a(VELMO_HELP_FILE);
    ChmFile b(std::move(a));
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(b.resolveContext(1000), "/index.htm");
    // Assigning to an object that was moved from must work, and the handle must end up with one
    // owner: a reads through it afterwards, and both destructors run at the end of the test.
    a = std::move(b);
    EXPECT_TRUE(a.read("/style.css"));
}

} // namespace

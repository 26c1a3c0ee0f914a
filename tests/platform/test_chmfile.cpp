// SPDX-License-Identifier: MIT
// Tests of the CHM reader: the built help file, context resolution and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/chmfile.h"
#include "tests/platform/chmwriter.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "velmo_chm_" + name;
}

TEST(ChmFileTest, BuiltHelpMapsTheMainContextToTheMainPage)
{
    const ChmFile chm(VELMO_HELP_FILE);
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.resolveContext(1000), "/index.htm");
    EXPECT_EQ(chm.resolveContext(1001), std::nullopt);
    EXPECT_EQ(chm.resolveContext(0), std::nullopt);

    const auto page = chm.read("/index.htm");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<title>Aide de Calc Velmo</title>"), std::string::npos);
    EXPECT_NE(page->find("charset=utf-8"), std::string::npos);
    const auto picture = chm.read("images/touches.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_TRUE(chm.contains("/STYLE.CSS"));
    EXPECT_FALSE(chm.contains("/absent.htm"));
    EXPECT_EQ(chm.read("/absent.htm"), std::nullopt);
    EXPECT_EQ(chm.contentsPath(), "/Orvane.hhc");
    const auto& objects = chm.objects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), "/#IVB"), objects.end());
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](const std::string& o) { return o.back() == '/'; }), 0);
}

struct ResolveCase {
    const char* name;
    std::vector<chmwriter::Object> objects;
    std::uint32_t context;
    std::optional<std::string> topic;
};

std::vector<chmwriter::Object> withMap(std::string ivb, std::string strings,
                                       std::vector<std::string> pages = {"/index.htm"})
{
    std::vector<chmwriter::Object> objects{{"/#IVB", std::move(ivb)}, {"/#STRINGS", std::move(strings)}};
    for (auto& p : pages)
        objects.push_back({std::move(p), "<html></html>"});
    return objects;
}

const std::string kStrings("\0/home/build/help/index.htm\0", 28);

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
    ASSERT_TRUE(chm.isOpen());
    EXPECT_EQ(chm.resolveContext(c.context), c.topic);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveContextTest, testing::ValuesIn(kResolveCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A sound file of the writer, then the same bytes damaged at one place.
std::string craftedFile()
{
    return chmwriter::build(withMap(chmwriter::ivb({{1000, 1}}), kStrings));
}

std::string patched32(std::string bytes, std::size_t at, std::uint32_t value)
{
    chmwriter::set32(bytes, at, value);
    return bytes;
}

struct DamageCase {
    const char* name;
    std::string bytes;
};

std::vector<DamageCase> damageCases()
{
    const std::string built = readAll(VELMO_HELP_FILE);
    std::mt19937 random(1000);
    std::string garbage(4096, '\0');
    std::generate(garbage.begin(), garbage.end(), [&] { return char(random()); });
    const std::string crafted = craftedFile();
    using chmwriter::kBlockOffset;
    using chmwriter::kDirectoryOffset;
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
        const std::string path = tempPath(std::string(c.name) + ".chm");
        chmwriter::save(path, c.bytes);
        const ChmFile chm(path);
        EXPECT_FALSE(chm.isOpen());
        EXPECT_TRUE(chm.objects().empty());
        EXPECT_EQ(chm.read("/index.htm"), std::nullopt);
        EXPECT_EQ(chm.resolveContext(1000), std::nullopt);
        EXPECT_EQ(chm.contentsPath(), std::nullopt);
    }
}

TEST(ChmFileTest, MissingFileStaysClosed)
{
    EXPECT_FALSE(ChmFile(tempPath("does-not-exist.chm")).isOpen());
    EXPECT_FALSE(ChmFile(testing::TempDir()).isOpen()); // a folder
}

// The structure is intact but the LZX stream is not: whatever chmlib makes of
// it, reading every object ends without a crash, and a failed read gives nothing.
TEST(ChmFileTest, CorruptCompressedDataReadsWithoutCrashing)
{
    std::string bytes = readAll(VELMO_HELP_FILE);
    ASSERT_GT(bytes.size(), 0x3000u);
    std::mt19937 random(7);
    for (std::size_t i = 0x2000; i < bytes.size() - 0x400; i += 97)
        bytes[i] = char(random());
    const std::string path = tempPath("corrupt-lzx.chm");
    chmwriter::save(path, bytes);
    const ChmFile chm(path);
    if (!chm.isOpen())
        GTEST_SKIP() << "the damage reached the directory";
    for (const std::string& object : chm.objects())
        (void)chm.read(object);
    (void)chm.resolveContext(1000);
}

TEST(ChmFileTest, MovedFileKeepsItsHandle)
{
    ChmFile a(VELMO_HELP_FILE);
    ChmFile b(std::move(a));
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(b.resolveContext(1000), "/index.htm");
    a = std::move(b);
    EXPECT_TRUE(a.read("/style.css"));
}

} // namespace

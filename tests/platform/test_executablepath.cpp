// SPDX-License-Identifier: MIT
// The folder of a path, and the executable's own path however long it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/executablepath.h"
#include "support/rowname.h"

extern char** environ;

namespace {

using rowname::PrintTo;

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    std::string_view path;
    std::string_view folder;
};

const FolderCase kFolderCases[] = {
    {"WindowsFolder", "C:\\Outils\\Calc\\calc.exe", "C:\\Outils\\Calc\\"},
    {"DriveRoot", "D:\\calc.exe", "D:\\"},
    {"DriveWithoutFolder", "C:calc.exe", "C:"},
    {"Linux", "/usr/local/bin/CalcVelmo", "/usr/local/bin/"},
    {"LinuxRoot", "/CalcVelmo", "/"},
    {"LastDelimiterOfAnyKind", "C:\\a/b\\c:d/e", "C:\\a/b\\c:d/"},
    {"EndsInDelimiter", "/opt/velmo/", "/opt/velmo/"},
    {"NoDelimiter", "calc.exe", ""},
    {"Empty", "", ""},
};

class FolderOfPathTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfPathTest, CutsAfterTheLastDelimiter)
{
    EXPECT_EQ(folderOfPath(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Table, FolderOfPathTest, testing::ValuesIn(kFolderCases),
                         rowname::of<FolderCase>);

// Run alone by the test below in a copy of this program: VELMO_EXPECTED_EXECUTABLE
// then holds the copy's path.
TEST(ExecutablePathTest, NamesThisProgram)
{
    const std::string path = executablePath();
    if (const char* expected = std::getenv("VELMO_EXPECTED_EXECUTABLE")) {
        EXPECT_EQ(path, expected);
        return;
    }
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::path(path).filename(), "velmo_platform_tests");
    EXPECT_EQ(folderOfPath(path), fs::path(path).parent_path().string() + "/");
}

TEST(ExecutablePathTest, HasNoLengthLimit)
{
    // A copy of this program 40 folders of 25 characters deep: over 1000 characters,
    // beyond any fixed buffer of 256 or 260.
    const fs::path top = fs::temp_directory_path() / ("velmo-long-path-" + std::to_string(getpid()));
    fs::path folder = top;
    for (int i = 0; i < 40; ++i)
        folder /= "a-folder-name-of-25-chars";
    fs::create_directories(folder);
    const fs::path copy = folder / "velmo_platform_tests";
    fs::copy_file(executablePath(), copy);
    const std::string expected = fs::canonical(copy).string();
    ASSERT_GT(expected.size(), 1000u);

    const std::string variable = "VELMO_EXPECTED_EXECUTABLE=" + expected;
    std::string filter = "--gtest_filter=ExecutablePathTest.NamesThisProgram";
    std::string program = copy.string();
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::remove_all(top);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy saw another path";
}

}  // namespace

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
    {"Linux", "/usr/local/bin/CalcVelmo", "/usr/local/bin/"},
    {"LinuxRoot", "/CalcVelmo", "/"},
    {"ColonInTheName", "/opt/calc:velmo", "/opt/"},
    {"ColonInAFolder", "/opt/a:b/CalcVelmo", "/opt/a:b/"},
    {"BackslashInTheName", "/opt/calc\\velmo", "/opt/"},
    {"ByteThatIsNotUtf8", "/home/Donn\xE9" "es/CalcVelmo", "/home/Donn\xE9" "es/"},
    {"WindowsFormIsOneName", "C:\\Outils\\calc.exe", ""},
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

// Runs NamesThisProgram in a copy of this program at copy, which must see its own path.
void expectCopySeesItself(const fs::path& copy)
{
    fs::create_directories(copy.parent_path());
    fs::copy_file(executablePath(), copy);
    const std::string expected = fs::canonical(copy).string();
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
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy saw another path";
}

fs::path scratchFolder(const char* name)
{
    return fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
}

TEST(ExecutablePathTest, HasNoLengthLimit)
{
    // A copy of this program 40 folders of 25 characters deep: over 1000 characters,
    // beyond any fixed buffer of 256 or 260.
    const fs::path top = scratchFolder("velmo-long-path-");
    fs::path folder = top;
    for (int i = 0; i < 40; ++i)
        folder /= "a-folder-name-of-25-chars";
    ASSERT_GT(fs::absolute(folder).string().size(), 1000u);
    expectCopySeesItself(folder / "velmo_platform_tests");
    fs::remove_all(top);
}

// A folder whose name is Latin-1, not UTF-8, and a program named with a colon: the bytes come
// back as they are, and the folder is what lies before the last "/".
TEST(ExecutablePathTest, KeepsTheBytes)
{
    const fs::path top = scratchFolder("velmo-bytes-");
    const fs::path copy = top / "Donn\xE9" "es" / "calc:velmo";
    expectCopySeesItself(copy);
    EXPECT_EQ(folderOfPath(fs::canonical(copy).string()), fs::canonical(top).string() + "/Donn\xE9" "es/");
    fs::remove_all(top);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Tests of the command line: our own options and the toolkit's arguments the program honours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/commandline.h"

namespace {

// Table-driven checks of two readers of the command line: one picks what the program is to do, the
// other extracts the platform and display values. A row's arguments pass through Arguments, which
// puts a program name in front, and the answer is compared with the row's expectation. Repeats are
// settled differently: the first known request decides, but the last platform or display holds.
struct Arguments {
    std::vector<const char*> argv;
    // No null pointer follows the last argument, so the functions under test must stop at argc:
    // {"--help"} gives argc 2.
    explicit Arguments(std::initializer_list<const char*> args) : argv{"calcvelmo"} { argv.insert(argv.end(), args); }
    int argc() const { return int(argv.size()); }
};

struct RequestCase {
    const char* name;
    // Only a view: the copies ValuesIn makes of a row still point to the arrays behind the table,
    // which must therefore have static storage.
    std::initializer_list<const char*> args;
    CommandLineRequest want;
};
const RequestCase kRequestCases[] = {
    {"NoArguments", {}, CommandLineRequest::Run},
    {"Version", {"--version"}, CommandLineRequest::Version},
    {"Help", {"--help"}, CommandLineRequest::Help},
    {"FirstOfTheTwoWins", {"--help", "--version"}, CommandLineRequest::Help},
    {"UnknownArgumentsIgnored", {"-x", "file.txt", "--verbose"}, CommandLineRequest::Run},
    {"AfterUnknownArguments", {"-x", "--version"}, CommandLineRequest::Version},
    {"NoAbbreviation", {"--vers", "-h", "-v", "--HELP"}, CommandLineRequest::Run},
    {"ValueOfAQtOption", {"-platform", "--help"}, CommandLineRequest::Help},
};

// Rows print as their names in test listings.
void PrintTo(const RequestCase& row, std::ostream* out) { *out << row.name; }

class CommandLineRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(CommandLineRequestTest, FirstKnownOptionDecides)
{
    const Arguments args(GetParam().args);
    EXPECT_EQ(commandLineRequest(args.argc(), args.argv.data()), GetParam().want);
}

// Row names become part of the test names, so they must be unique within the table and free of
// spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineRequestTest, testing::ValuesIn(kRequestCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct ToolkitCase {
    const char* name;
    std::initializer_list<const char*> args;
    const char* platform; // nullptr: not given
    const char* display;
};
// A value is taken whatever it looks like: after -display, "-platform" is the display's name and
// sets no platform.
const ToolkitCase kToolkitCases[] = {
    {"None", {}, nullptr, nullptr},
    {"Platform", {"-platform", "wayland;xcb"}, "wayland;xcb", nullptr},
    {"Display", {"-display", ":81"}, nullptr, ":81"},
    {"TwoDashes", {"--platform", "xcb", "--display", "host:1.0"}, "xcb", "host:1.0"},
    {"LastOneWins", {"-platform", "xcb", "-display", ":1", "-platform", "wayland", "-display", ":2"}, "wayland", ":2"},
    {"ValueLooksLikeAnOption", {"-display", "-platform"}, nullptr, "-platform"},
    {"OptionWithoutValue", {"-display"}, nullptr, nullptr},
    {"OthersIgnored", {"-reverse", "-qwindowgeometry", "10x10+0+0", "-style", "fusion"}, nullptr, nullptr},
    {"NoEqualsForm", {"-platform=xcb", "--display=:1"}, nullptr, nullptr},
};

void PrintTo(const ToolkitCase& row, std::ostream* out) { *out << row.name; }

class ToolkitArgumentsTest : public testing::TestWithParam<ToolkitCase> {};

TEST_P(ToolkitArgumentsTest, HonouredOnesFound)
{
    const Arguments args(GetParam().args);
    const ToolkitArguments got = toolkitArguments(args.argc(), args.argv.data());
    // A null want requires the option to be absent, which is not the same as present with an empty
    // value.
    const auto expect = [](const std::optional<std::string>& value, const char* want) {
        EXPECT_EQ(value.has_value(), want != nullptr);
        if (want) {
            EXPECT_EQ(*value, want);
        }
    };
    expect(got.platform, GetParam().platform);
    expect(got.display, GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Table, ToolkitArgumentsTest, testing::ValuesIn(kToolkitCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

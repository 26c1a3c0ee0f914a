// SPDX-License-Identifier: MIT
// Tests of the command line's choices and of the display decision, with stand-in probes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/commandline.h"

namespace {

struct Arguments {
    std::vector<const char*> argv;
    explicit Arguments(std::initializer_list<const char*> args) : argv{"calcvelmo"} { argv.insert(argv.end(), args); }
    int argc() const { return int(argv.size()); }
};

struct RequestCase {
    const char* name;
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

INSTANTIATE_TEST_SUITE_P(Table, CommandLineRequestTest, testing::ValuesIn(kRequestCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct PlatformCase {
    const char* name;
    std::initializer_list<const char*> args;
    const char* environment; // QT_QPA_PLATFORM, or nullptr when unset
    const char* want;
};
const PlatformCase kPlatformCases[] = {
    {"Unset", {}, nullptr, ""},
    {"FromTheEnvironment", {}, "wayland;xcb", "wayland;xcb"},
    {"ArgumentBeatsTheEnvironment", {"-platform", "offscreen"}, "xcb", "offscreen"},
    {"TwoDashes", {"--platform", "xcb"}, nullptr, "xcb"},
    {"LastArgumentWins", {"-platform", "xcb", "-platform", "wayland"}, nullptr, "wayland"},
    {"OptionWithoutValue", {"-platform"}, "xcb", "xcb"},
};

void PrintTo(const PlatformCase& row, std::ostream* out) { *out << row.name; }

class RequestedPlatformsTest : public testing::TestWithParam<PlatformCase> {};

TEST_P(RequestedPlatformsTest, AsQtReadsThem)
{
    const Arguments args(GetParam().args);
    EXPECT_EQ(requestedPlatforms(args.argc(), args.argv.data(), GetParam().environment),
              std::string_view(GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(Table, RequestedPlatformsTest, testing::ValuesIn(kPlatformCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct DisplayCase {
    const char* name;
    const char* platforms;
    bool xServer;    // what the X server probe answers
    bool compositor; // what the Wayland probe answers
    bool want;
};
const DisplayCase kDisplayCases[] = {
    {"DefaultIsXcbWithServer", "", true, false, true},
    {"DefaultIsXcbWithoutServer", "", false, true, false},
    {"XcbWithoutServer", "xcb", false, true, false},
    {"XcbWithOptions", "xcb:nograb", true, false, true},
    {"WaylandWithCompositor", "wayland", false, true, true},
    {"WaylandWithoutCompositor", "wayland", true, false, false},
    {"WaylandEgl", "wayland-egl", false, true, true},
    {"FallbackToXcb", "wayland;xcb", true, false, true},
    {"NeitherInTheList", "wayland;xcb", false, false, false},
    {"OffscreenNeedsNoDisplay", "offscreen", false, false, true},
    {"VncNeedsNoDisplay", "vnc:size=800x600", false, false, true},
    {"EmptyEntriesSkipped", ";;xcb;", false, false, false},
};

void PrintTo(const DisplayCase& row, std::ostream* out) { *out << row.name; }

class DisplayReachableTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayReachableTest, SomeListedPluginCanStart)
{
    const DisplayCase& c = GetParam();
    int xCalls = 0, compositorCalls = 0;
    const bool got = displayReachable(
        c.platforms, [&] { ++xCalls; return c.xServer; }, [&] { ++compositorCalls; return c.compositor; });
    EXPECT_EQ(got, c.want);
    EXPECT_LE(xCalls, 1);
    EXPECT_LE(compositorCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayReachableTest, testing::ValuesIn(kDisplayCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A probe is asked once even when its plug-in is listed twice.
TEST(DisplayReachableTest, ProbesEachServerOnce)
{
    int xCalls = 0;
    EXPECT_FALSE(displayReachable("xcb;xcb:nograb;xcb", [&] { ++xCalls; return false; }, [] { return false; }));
    EXPECT_EQ(xCalls, 1);
}

} // namespace

// SPDX-License-Identifier: MIT
// The platform plug-in choice in a Wayland session: xcb with an X server, wayland without, unless the user chose.
#include <gtest/gtest.h>

#include <string>

#include "platform/qtplatform.h"
#include "support/rowname.h"

namespace {

using rowname::PrintTo;

struct PlatformCase {
    const char* name;
    SessionEnvironment env;
    const char* platform;  // nullptr: Qt's own choice
};

const PlatformCase kPlatformCases[] = {
    {"X11Session", {false, "", "x11", true}, nullptr},
    {"WaylandDisplayWithX", {false, "wayland-0", "", true}, "xcb"},
    {"WaylandSessionTypeWithX", {false, "", "wayland", true}, "xcb"},
    {"WaylandWithoutX", {false, "wayland-0", "wayland", false}, "wayland"},
    {"WaylandDisplayOnlyWithoutX", {false, "wayland-0", "", false}, "wayland"},
    {"UserChosePlatform", {true, "wayland-0", "wayland", true}, nullptr},
    {"NoSessionHints", {false, "", "", true}, nullptr},
    {"TtySession", {false, "", "tty", false}, nullptr},
};

class QtPlatformChoice : public testing::TestWithParam<PlatformCase> {};

TEST_P(QtPlatformChoice, Chooses)
{
    const char* chosen = chosenQtPlatform(GetParam().env);
    EXPECT_STREQ(chosen ? chosen : "", GetParam().platform ? GetParam().platform : "");
}

INSTANTIATE_TEST_SUITE_P(Table, QtPlatformChoice, testing::ValuesIn(kPlatformCases),
                         rowname::of<PlatformCase>);

} // namespace

// SPDX-License-Identifier: MIT
// The platform plug-in choice: xcb only in a Wayland session with an X server, unless the user chose.
#include <gtest/gtest.h>

#include <string>

#include "platform/qtplatform.h"

namespace {

struct PlatformCase {
    const char* name;
    SessionEnvironment env;
    bool xcb;
};

const PlatformCase kPlatformCases[] = {
    {"X11Session", {false, "", "x11", true}, false},
    {"WaylandDisplayWithX", {false, "wayland-0", "", true}, true},
    {"WaylandSessionTypeWithX", {false, "", "wayland", true}, true},
    {"WaylandWithoutX", {false, "wayland-0", "wayland", false}, false},
    {"UserChosePlatform", {true, "wayland-0", "wayland", true}, false},
    {"NoSessionHints", {false, "", "", true}, false},
    {"TtySession", {false, "", "tty", false}, false},
};

class QtPlatformChoice : public testing::TestWithParam<PlatformCase> {};

TEST_P(QtPlatformChoice, WantsXcb)
{
    EXPECT_EQ(wantsXcbPlatform(GetParam().env), GetParam().xcb);
}

INSTANTIATE_TEST_SUITE_P(Table, QtPlatformChoice, testing::ValuesIn(kPlatformCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace

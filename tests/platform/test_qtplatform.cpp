// SPDX-License-Identifier: MIT
// The platform plug-in choice: the first entry of the list, or of Qt's default, whose display
// answers; with stand-in probes, and the real probes against endpoints that never answer
// and a compositor that does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/qtplatform.h"
#include "platform/waylandprobe.h"
#include "platform/x11/serverprobe.h"
#include "support/rowname.h"
#include "support/waylandserver.h"

namespace {

using rowname::PrintTo;

struct ChoiceCase {
    const char* name;
    SessionEnvironment env;
    bool xServer;    // what the X server probe answers
    bool compositor; // what the Wayland probe answers
    const char* platform;
    bool unsupported;
};

const ChoiceCase kChoiceCases[] = {
    // Qt's default list.
    {"X11Session", {"", ":0", false}, true, false, "xcb", false},
    {"X11SessionServerGone", {"", ":0", false}, false, false, "", false},
    {"NoDisplayNamed", {"", "", false}, true, true, "", false},
    {"WaylandSessionWithXWayland", {"", ":0", true}, true, true, "wayland", false},
    {"WaylandSessionCompositorMute", {"", ":0", true}, true, false, "xcb", false},
    {"WaylandSessionWithoutX", {"", "", true}, true, true, "wayland", false},
    {"WaylandSessionNothingAnswers", {"", ":0", true}, false, false, "", false},
    // The user's list.
    {"XcbPicksXWayland", {"xcb", ":0", true}, true, true, "xcb", false},
    {"XcbKeepsItsOptions", {"xcb:nograb", ":0", false}, true, false, "xcb:nograb", false},
    {"XcbWithoutADisplayName", {"xcb", "", false}, true, false, "", false},
    {"WaylandMute", {"wayland", ":0", false}, true, false, "", false},
    {"WaylandEgl", {"wayland-egl", "", true}, false, true, "wayland-egl", false},
    {"FallsBackPastAMuteCompositor", {"wayland;xcb", ":0", true}, true, false, "xcb", false},
    {"FirstAnsweringWins", {"xcb;wayland", ":0", true}, true, true, "xcb", false},
    {"NamesAreCaseInsensitive", {"XCB", ":0", false}, true, false, "XCB", false},
    {"OffscreenNeedsNoDisplay", {"offscreen", "", false}, false, false, "offscreen", false},
    {"EmptyEntriesSkipped", {";;xcb;", ":0", false}, true, false, "xcb", false},
    {"NothingAnswers", {"wayland;xcb", ":0", false}, false, false, "", false},
    // Plug-ins the program does not run on are skipped; alone, they are unsupported.
    {"Misspelt", {"nonexistent", ":0", false}, true, true, "", true},
    {"Eglfs", {"eglfs", ":0", false}, true, true, "", true},
    {"Linuxfb", {"linuxfb:fb=/dev/fb0", ":0", false}, true, true, "", true},
    {"VncAndMinimal", {"vnc;minimal", "", false}, true, true, "", true},
    {"UnsupportedThenXcb", {"eglfs;xcb", ":0", false}, true, false, "xcb", false},
    {"UnsupportedThenDeadXcb", {"eglfs;xcb", ":0", false}, false, false, "", false},
};

class PlatformChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, FirstAnsweringEntry)
{
    const ChoiceCase& c = GetParam();
    int xCalls = 0, compositorCalls = 0;
    std::string probedDisplay;
    const PlatformChoice choice = choosePlatform(
        c.env, {[&](const std::string& display) { ++xCalls; probedDisplay = display; return c.xServer; },
                [&] { ++compositorCalls; return c.compositor; }});
    EXPECT_EQ(choice.platform, c.platform);
    EXPECT_EQ(choice.unsupported, c.unsupported);
    EXPECT_LE(xCalls, 1);
    EXPECT_LE(compositorCalls, 1);
    if (xCalls > 0) {
        EXPECT_EQ(probedDisplay, c.env.xDisplay);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlatformChoiceTest, testing::ValuesIn(kChoiceCases), rowname::of<ChoiceCase>);

// Each display is asked once even when its plug-in is listed again.
TEST(PlatformChoiceTest, ProbesEachServerOnce)
{
    int xCalls = 0, compositorCalls = 0;
    const PlatformChoice choice = choosePlatform(
        {"xcb;wayland;xcb:nograb;wayland-egl;xcb", ":0", true},
        {[&](const std::string&) { ++xCalls; return false; }, [&] { ++compositorCalls; return false; }});
    EXPECT_EQ(choice.platform, "");
    EXPECT_EQ(xCalls, 1);
    EXPECT_EQ(compositorCalls, 1);
}

// A listening socket nobody reads: connect succeeds (the kernel accepts into the backlog) and
// no byte ever comes back, as with a server that hangs.
class MuteEndpoint : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int m_fd = -1;
};

constexpr std::chrono::milliseconds kShortDeadline{300};

TEST_F(MuteEndpoint, XServerOverTcp)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(m_fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Display 0 would be port 6000; any free port above it names some display.
    int display = -1;
    for (int n = 90; n < 190 && display < 0; ++n) {
        address.sin_port = htons(std::uint16_t(6000 + n));
        if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            display = n;
    }
    ASSERT_GE(display, 0);
    ASSERT_EQ(listen(m_fd, 4), 0);
    EXPECT_FALSE(xServerAnswers("127.0.0.1:" + std::to_string(display), kShortDeadline));
}

TEST_F(MuteEndpoint, Compositor)
{
    char folder[] = "/tmp/velmo-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/mute-0";
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(m_fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(m_fd, 4), 0);
    const char* before = std::getenv("WAYLAND_DISPLAY");
    const std::string kept = before ? before : "";
    setenv("WAYLAND_DISPLAY", path.c_str(), 1);
    EXPECT_FALSE(compositorAnswers(kShortDeadline));
    if (before)
        setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
    else
        unsetenv("WAYLAND_DISPLAY");
    unlink(path.c_str());
    rmdir(folder);
}

// The compositor's own connection, handed over, is not spoken on before the toolkit uses it.
TEST(DisplayProbes, HandedWaylandSocketLeftAlone)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    setenv("WAYLAND_SOCKET", std::to_string(ends[1]).c_str(), 1);
    EXPECT_TRUE(compositorAnswers(kShortDeadline));
    unsetenv("WAYLAND_SOCKET");
    char byte;
    EXPECT_EQ(recv(ends[0], &byte, 1, MSG_DONTWAIT), -1) << "the probe wrote on the compositor's connection";
    close(ends[0]);
    close(ends[1]);
}

// libwayland-client, opened by the probe, reaches a compositor that answers.
TEST(DisplayProbes, AnsweringCompositor)
{
    const WaylandServer server;
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(compositorAnswers());
}

TEST(DisplayProbes, XServerGone)
{
    EXPECT_FALSE(xServerAnswers(":9999", kShortDeadline));
}

} // namespace

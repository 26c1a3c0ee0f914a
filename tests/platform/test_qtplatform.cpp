// SPDX-License-Identifier: MIT
// The platform plug-in choice: the first entry of the list, or of Qt's default, whose display
// answers; with stand-in probes, and the real probes against endpoints that never answer
// and a compositor that does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/display/platformplugins.h"
#include "platform/display/qtplatform.h"
#include "platform/display/waylandprobe.h"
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

// Plug-ins the toolkit lacks are skipped, in the user's order, before their display is asked.
struct PluginCase {
    const char* name;
    SessionEnvironment env;
    const char* installed; // the plug-ins the toolkit holds, each between ","
    const char* platform;
    const char* missing;
    bool compositorAsked;
};

const PluginCase kPluginCases[] = {
    {"WaylandSessionRunsOnXWayland", {"", ":0", true}, ",xcb,", "xcb", "wayland", false},
    {"UserListRunsOnXWayland", {"wayland;xcb", ":0", true}, ",xcb,", "xcb", "wayland", false},
    {"UpperCaseNameFound", {"XCB", ":0", false}, ",xcb,", "XCB", "", false},
    {"WaylandSessionWithoutX", {"", "", true}, ",xcb,", "", "wayland", false},
    {"NoPluginAtAll", {"", ":0", true}, ",", "", "wayland", false},
    {"OnlyWaylandEglLeft", {"wayland;wayland-egl", "", true}, ",wayland-egl,", "wayland-egl", "wayland", true},
    {"BothInstalled", {"", ":0", true}, ",xcb,wayland,", "wayland", "", true},
};

class PluginChoiceTest : public testing::TestWithParam<PluginCase> {};

TEST_P(PluginChoiceTest, InstalledAndAnswering)
{
    const PluginCase& c = GetParam();
    bool compositorAsked = false;
    const PlatformChoice choice = choosePlatform(
        c.env, {[](const std::string&) { return true; }, [&] { compositorAsked = true; return true; },
                [&](const std::string& plugin) { return std::string(c.installed).find("," + plugin + ",") != std::string::npos; }});
    EXPECT_EQ(choice.platform, c.platform);
    EXPECT_EQ(choice.missingPlugin, c.missing);
    EXPECT_FALSE(choice.unsupported);
    EXPECT_EQ(compositorAsked, c.compositorAsked);
}

INSTANTIATE_TEST_SUITE_P(Table, PluginChoiceTest, testing::ValuesIn(kPluginCases), rowname::of<PluginCase>);

// A probe that cannot be started is told apart from a display that does not answer.
TEST(PlatformChoiceTest, ProbeThatCannotStart)
{
    const PlatformChoice choice =
        choosePlatform({"", ":0", true}, {[](const std::string&) { return ProbeAnswer(false, EAGAIN); },
                                          [] { return ProbeAnswer(false, EAGAIN); }});
    EXPECT_EQ(choice.platform, "");
    EXPECT_EQ(choice.probeError, EAGAIN);
}

// A connection setup reply as an X server sends it: a vendor of 5 bytes, one pixmap format, and
// screens of one depth with one visual each.
std::vector<std::uint8_t> setupReply(int screens, std::uint8_t status = 1)
{
    std::vector<std::uint8_t> bytes(8 + 32 + 8 + 8, 0);
    bytes[0] = status;
    bytes[2] = 11;      // protocol major version (little-endian here, as libxcb asks)
    bytes[24] = 5;      // vendor length
    bytes[28] = std::uint8_t(screens);
    bytes[29] = 1;      // pixmap formats
    for (int s = 0; s < screens; ++s) {
        std::vector<std::uint8_t> screen(40 + 8 + 24, 0);
        screen[20] = 0x00, screen[21] = 0x05; // width 1280
        screen[22] = 0x00, screen[23] = 0x04; // height 1024
        screen[39] = 1;                       // allowed depths
        screen[40] = 24, screen[42] = 1;      // depth 24, one visual
        bytes.insert(bytes.end(), screen.begin(), screen.end());
    }
    const std::size_t words = (bytes.size() - 8) / 4;
    bytes[6] = std::uint8_t(words), bytes[7] = std::uint8_t(words >> 8);
    return bytes;
}

TEST(XSetup, ServesScreen)
{
    const auto serves = [](std::vector<std::uint8_t> bytes, int screen) { return x11::setupServesScreen(bytes, screen); };
    EXPECT_TRUE(serves(setupReply(1), 0));
    EXPECT_TRUE(serves(setupReply(2), 1));
    EXPECT_FALSE(serves(setupReply(1), 1)) << "a screen the server lacks";
    EXPECT_FALSE(serves(setupReply(1), -1)) << "a negative screen";
    EXPECT_FALSE(serves(setupReply(1, 7), 0)) << "a status libxcb takes for success";
    EXPECT_FALSE(serves(setupReply(1, 0), 0)) << "failed";
    auto shortList = setupReply(1);
    shortList[28] = 3; // three screens announced, one sent
    EXPECT_FALSE(serves(shortList, 0));
    auto manyVisuals = setupReply(1);
    manyVisuals[8 + 32 + 8 + 8 + 42] = 200; // visuals past the reply's end
    EXPECT_FALSE(serves(manyVisuals, 0));
    auto trailing = setupReply(1);
    trailing.insert(trailing.end(), 4, 0); // bytes no list accounts for
    EXPECT_FALSE(serves(trailing, 0));
    auto empty = setupReply(1);
    empty[8 + 32 + 8 + 8 + 20] = 0, empty[8 + 32 + 8 + 8 + 21] = 0; // width 0
    EXPECT_FALSE(serves(empty, 0));
    EXPECT_FALSE(serves({}, 0));
}

// The plug-in folder of a qt.conf: Plugins relative to Prefix, itself relative to the file's folder.
TEST(PlatformPlugins, QtConfPaths)
{
    char folder[] = "/tmp/velmo-qtconf-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string conf = std::string(folder) + "/qt.conf";
    const auto pluginsOf = [&](const char* text) {
        FILE* file = std::fopen(conf.c_str(), "w");
        std::fputs(text, file);
        std::fclose(file);
        return pluginsPathOfQtConf(conf, std::string(folder) + "/");
    };
    EXPECT_EQ(pluginsOf("[Paths]\nPlugins = /opt/qt/plugins\n"), "/opt/qt/plugins");
    EXPECT_EQ(pluginsOf("[Paths]\nPrefix = /opt/qt\n"), "/opt/qt/plugins");
    EXPECT_EQ(pluginsOf("[Paths]\nPrefix = ..\nPlugins = lib/plugins\n"), "/tmp/lib/plugins");
    EXPECT_EQ(pluginsOf("[Paths]\n"), std::string(folder) + "/plugins");
    unlink(conf.c_str());
    EXPECT_EQ(pluginsPathOfQtConf(conf, std::string(folder) + "/"), "");
    rmdir(folder);
}

// The toolkit's own folder holds its X11 plug-in; no folder holds a misspelt one.
TEST(PlatformPlugins, ToolkitFolder)
{
    const std::vector<std::string> folders = platformPluginFolders();
    EXPECT_TRUE(platformPluginInstalled("xcb", folders));
    EXPECT_TRUE(platformPluginInstalled("XCB", folders));
    EXPECT_FALSE(platformPluginInstalled("nonexistent", folders));
    EXPECT_FALSE(platformPluginInstalled("xcb", {}));
}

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
    EXPECT_FALSE(x11::xServerAnswers("127.0.0.1:" + std::to_string(display), kShortDeadline));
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
    EXPECT_FALSE(x11::xServerAnswers(":9999", kShortDeadline));
}

} // namespace

// SPDX-License-Identifier: MIT
// Platform plug-in choice from the session's environment and the display probes.
#include "platform/display/qtplatform.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/platformplugins.h"
#include "platform/display/waylandprobe.h"
#include "platform/x11/serverprobe.h"

namespace {

// Turns a semicolon-separated list of plug-in names into the single entry Qt is handed.
// choosePlatform walks the list and learns about the system only through the probes it is given;
// selectQtPlatform supplies the real ones and passes the result on through the environment.
// needsOf maps an entry to the display it depends on, which decides the probe to ask.
enum class Needs { XServer, Compositor, Nothing, Unsupported };

std::string lowered(std::string_view text)
{
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return low;
}

// Qt's plug-in names are case-insensitive; options follow the name after ":".
Needs needsOf(std::string_view entry)
{
    // Without a ":" find returns npos and substr takes the whole entry; "XCB:nograb" gives "xcb".
    const std::string name = lowered(entry.substr(0, entry.find(':')));
    if (name == "xcb")
        return Needs::XServer;
    if (name == "wayland" || name == "wayland-egl")
        return Needs::Compositor;
    if (name == "offscreen")
        return Needs::Nothing;
    return Needs::Unsupported;
}

std::string defaultPlatforms(const SessionEnvironment& env)
{
    if (env.waylandSession)
        return env.xDisplay.empty() ? "wayland" : "wayland;xcb";
    return "xcb";
}

// An unset variable and an empty one both read as "", so callers test only for empty.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

PlatformChoice choosePlatform(const SessionEnvironment& env, const DisplayProbes& probes)
{
    const std::string platforms = env.platforms.empty() ? defaultPlatforms(env) : env.platforms;
    // Empty until first asked. A refusal is remembered like a success, so "wayland;wayland-egl"
    // waits for a silent compositor once, not twice.
    std::optional<ProbeAnswer> xServer, compositor;
    std::vector<std::pair<std::string, bool>> plugins;
    const auto installed = [&](const std::string& name) {
        for (const auto& [known, held] : plugins)
            if (known == name)
                return held;
        return plugins.emplace_back(name, probes.installed(name)).second;
    };
    PlatformChoice choice;
    bool anySupported = false;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // npos is handled apart because npos + 1 wraps to 0, which would start the list over for
        // ever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (entry.empty())
            continue;
        const Needs needs = needsOf(entry);
        if (needs == Needs::Unsupported)
            continue;
        anySupported = true;
        if (!installed(lowered(entry.substr(0, entry.find(':'))))) {
            if (choice.missingPlugin.empty())
                choice.missingPlugin = std::string(entry);
            continue;
        }
        // Stands for "offscreen", which has no display to ask.
        ProbeAnswer answer{true, 0};
        if (needs == Needs::XServer) {
            // With no display named the answer is no without a probe, and cannotStart stays 0, so
            // probeError is not set by it.
            if (!xServer)
                xServer = env.xDisplay.empty() ? ProbeAnswer{} : probes.xServer(env.xDisplay);
            answer = *xServer;
        } else if (needs == Needs::Compositor) {
            if (!compositor)
                compositor = probes.compositor();
            answer = *compositor;
        }
        if (answer) {
            // The entry keeps its options and spelling. missingPlugin and probeError may still
            // describe earlier entries that were skipped, so success is judged by platform alone.
            choice.platform = std::string(entry);
            return choice;
        }
        if (choice.probeError == 0)
            choice.probeError = answer.cannotStart;
    }
    choice.unsupported = !anySupported;
    return choice;
}

PlatformChoice selectQtPlatform(const std::optional<std::string>& platformArgument,
                                const std::optional<std::string>& displayArgument)
{
    SessionEnvironment env;
    // An argument given as empty still replaces its variable: an empty list then means the default
    // one, an empty display means no X server.
    env.platforms = platformArgument.value_or(environment("QT_QPA_PLATFORM"));
    env.xDisplay = displayArgument.value_or(environment("DISPLAY"));
    env.waylandSession = !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
    // Filled at the first plug-in question, then reused for the later ones.
    std::optional<std::vector<std::string>> folders;
    const PlatformChoice choice = choosePlatform(
        env, {[](const std::string& display) { return x11::xServerAnswers(display); },
              [] { return compositorAnswers(); },
              [&folders](const std::string& plugin) {
                  if (!folders)
                      folders = platformPluginFolders();
                  return platformPluginInstalled(plugin, *folders);
              }});
    // When nothing was chosen the environment is left as it was.
    if (!choice.platform.empty()) {
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
        if (!env.xDisplay.empty())
            setenv("DISPLAY", env.xDisplay.c_str(), 1);
    }
    return choice;
}

// SPDX-License-Identifier: MIT
// Choice of Qt's platform plug-in before the application object exists: the first plug-in of
// the requested list that the program runs on, that the toolkit holds, and whose display
// answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display/boundedprobe.h"

// What start-up knows of the session, the command line's own choices already applied.
struct SessionEnvironment {
    std::string platforms;       // -platform, else QT_QPA_PLATFORM ("wayland;xcb", "xcb:nograb")
    std::string xDisplay;        // -display, else DISPLAY
    bool waylandSession = false; // WAYLAND_DISPLAY set or XDG_SESSION_TYPE "wayland"
};

// The questions a choice may ask, each at most once for a display or a plug-in.
struct DisplayProbes {
    std::function<ProbeAnswer(const std::string& xDisplay)> xServer;
    std::function<ProbeAnswer()> compositor;
    // Whether the toolkit holds the plug-in of this name ("xcb", "wayland", lower case).
    std::function<bool(const std::string& plugin)> installed = [](const std::string&) { return true; };
};

struct PlatformChoice {
    std::string platform;      // the one entry to hand Qt, options included; empty when none
    bool unsupported = false;  // no entry names a plug-in the program runs on
    std::string missingPlugin; // the first entry skipped because the toolkit lacks its plug-in
    int probeError = 0;        // errno of the first probe that could not be started
};

// The plug-ins the program runs on: "xcb" (an X server, XWayland included), "wayland" and
// "wayland-egl" (a compositor), and "offscreen" (no display). With no list, Qt's own default:
// "wayland" in a Wayland session, then "xcb" when an X display is named; "xcb" alone when
// neither is. The entries are tried in order, as Qt tries them, but a plug-in the toolkit
// lacks (a Wayland session without the Wayland plug-in runs on XWayland) or a display that
// does not answer skips its entry instead of hanging or aborting the program; other plug-ins
// (eglfs, linuxfb, vnc, misspelt names) are skipped too. The plug-in is asked for before its
// display.
PlatformChoice choosePlatform(const SessionEnvironment& env, const DisplayProbes& probes);

// Reads the session from the environment, with the -platform and -display arguments given on
// the command line in place of QT_QPA_PLATFORM and DISPLAY, asks the real probes (the
// plug-in folders the toolkit will read, the display servers), and on
// success sets QT_QPA_PLATFORM to the chosen plug-in and DISPLAY to the X display named, for
// Qt to read. Call before QApplication.
PlatformChoice selectQtPlatform(const std::optional<std::string>& platformArgument,
                                const std::optional<std::string>& displayArgument);

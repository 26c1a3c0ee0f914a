// SPDX-License-Identifier: MIT
// Choice of Qt's platform plug-in before the application object exists: X11 (XWayland) in a Wayland session.
#pragma once

#include <string>

// What start-up knows of the session.
struct SessionEnvironment {
    bool qpaPlatformSet = false;   // QT_QPA_PLATFORM given by the user
    std::string waylandDisplay;    // WAYLAND_DISPLAY
    std::string sessionType;       // XDG_SESSION_TYPE
    bool xServerReachable = false; // DISPLAY names an X server that accepts us
};

// True when the xcb plug-in must be chosen: a Wayland session (WAYLAND_DISPLAY
// set or XDG_SESSION_TYPE "wayland") with an X server reachable and no
// platform chosen by the user. The window outline and the system move then
// work as on X11; without an X server Qt keeps its own choice.
bool wantsXcbPlatform(const SessionEnvironment& env) noexcept;

// Reads the environment, tries the X server only in a Wayland session, and sets
// QT_QPA_PLATFORM=xcb when wantsXcbPlatform says so. Call before QApplication.
void selectQtPlatform();

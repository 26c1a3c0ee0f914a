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

// The plug-in to choose, or nullptr to leave Qt's choice. In a Wayland session
// (WAYLAND_DISPLAY set or XDG_SESSION_TYPE "wayland") with no platform chosen
// by the user: "xcb" when an X server is reachable, so the window outline and
// the system move work as on X11; otherwise "wayland", where the window runs
// unshaped (Qt would try X11 when only WAYLAND_DISPLAY tells of the session).
const char* chosenQtPlatform(const SessionEnvironment& env) noexcept;

// Reads the environment, tries the X server only in a Wayland session, and sets
// QT_QPA_PLATFORM as chosenQtPlatform says. Call before QApplication.
void selectQtPlatform();

// SPDX-License-Identifier: MIT
// What the program answers before any window exists: --version, --help, and a missing display.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

enum class CommandLineRequest {
    Run,     // open the calculator
    Version, // print the version and exit
    Help,    // print the usage text and exit
};

// The first of "--version" and "--help" among argv[1] … argv[argc - 1]; every other argument
// is ignored (Qt reads its own, such as -platform). Never fails.
CommandLineRequest commandLineRequest(int argc, const char* const argv[]) noexcept;

// The platform plug-ins Qt will try, as the QT_QPA_PLATFORM syntax gives them ("xcb",
// "wayland;xcb", "xcb:option=value"): the value of a -platform argument if there is one,
// else the variable; empty when neither is given.
std::string_view requestedPlatforms(int argc, const char* const argv[], const char* environment) noexcept;

// Whether one of the plug-ins named by platforms can reach its display. An empty list is
// Qt's default, xcb. "xcb" needs an X server, "wayland…" a compositor; any other plug-in
// (offscreen, vnc, …) needs no display of ours and counts as reachable. Each probe is
// called at most once.
bool displayReachable(std::string_view platforms, const std::function<bool()>& xServer,
                      const std::function<bool()>& compositor);

// Answers --version and --help on standard output, before anything else is set up.
// Returns the exit status when the program must end: 0 after printing, 1 if the text could
// not be written. Returns nothing when the calculator may start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

// Qt aborts when its platform plug-in cannot reach its display: call this after the plug-in
// choice (selectQtPlatform) and before the application object exists. Returns false, after
// one French line on standard error, when no display can be reached.
bool checkDisplay(int argc, char* argv[]);

// SPDX-License-Identifier: MIT
// What the program answers before any window exists: --version, --help, the toolkit's
// arguments it honours, and a display that cannot be used.
#pragma once

#include <optional>
#include <string>

enum class CommandLineRequest {
    Run,     // open the calculator
    Version, // print the version and exit
    Help,    // print the usage text and exit
};

// The first of "--version" and "--help" among argv[1] … argv[argc - 1]; every other argument
// is ignored. Never fails.
CommandLineRequest commandLineRequest(int argc, const char* const argv[]) noexcept;

// The toolkit's arguments the program honours, with one or two dashes, each followed by its
// value; the last one given wins and one without a value counts as not given. Every other
// argument never reaches the toolkit.
struct ToolkitArguments {
    std::optional<std::string> platform; // -platform: the plug-in list, in QT_QPA_PLATFORM's syntax
    std::optional<std::string> display;  // -display: the X display, in DISPLAY's syntax
};
ToolkitArguments toolkitArguments(int argc, const char* const argv[]);

// Answers --version and --help on standard output, before anything else is set up.
// Returns the exit status when the program must end: 0 after printing, 1 if the text could
// not be written. Returns nothing when the calculator may start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

// Chooses the toolkit's platform plug-in and display from the environment and the honoured
// arguments (selectQtPlatform), before the application object exists: Qt aborts when its
// plug-in cannot reach its display. Returns false, after one French line on standard error,
// when no usable display answers.
bool chooseDisplay(int argc, char* argv[]);

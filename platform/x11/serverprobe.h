// SPDX-License-Identifier: MIT
// Whether an X server answers: the one probe start-up asks before the toolkit connects.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/display/boundedprobe.h"

namespace x11 {

// Whether the X server named by display (DISPLAY's syntax; empty means DISPLAY's own value)
// accepts a connection and completes its setup within deadline, with the authority the
// toolkit's xcb plug-in will use, and has the screen the name asks for (".1" in ":0.1"; 0
// when none is named). A server that accepts and never answers gives false once the deadline
// has passed, and so does one whose setup is not a sound X11 setup. An unset or empty DISPLAY
// with no name gives false at once.
ProbeAnswer xServerAnswers(const std::string& display, std::chrono::milliseconds deadline = kDisplayAnswerDeadline);

// Whether setup, the whole connection setup reply as libxcb keeps it (the 8-byte header, then
// 4 × its length field bytes), is a success of X11 whose every list lies within it and ends
// where the reply ends, with screen among its screens and that screen of a non-empty size.
// libxcb itself takes any status but failed (0) and authenticate (2) for success, and reads
// the lists as their counts say.
bool setupServesScreen(std::span<const std::uint8_t> setup, int screen);

} // namespace x11

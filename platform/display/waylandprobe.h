// SPDX-License-Identifier: MIT
// Whether a Wayland compositor answers: the probe start-up asks before the toolkit connects.
#pragma once

#include <chrono>

#include "platform/display/boundedprobe.h"

// Whether the compositor libwayland finds (WAYLAND_DISPLAY, default "wayland-0", in
// XDG_RUNTIME_DIR unless absolute) accepts a connection and answers one round trip within
// deadline. A socket that accepts and stays mute gives false once the deadline has passed.
// A connection handed over in WAYLAND_SOCKET is left untouched and counts as answering.
// Without libwayland-client there is no compositor to reach: false. The library is opened
// only in the probe's child process, under the deadline.
ProbeAnswer compositorAnswers(std::chrono::milliseconds deadline = kDisplayAnswerDeadline);

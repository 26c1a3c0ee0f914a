// SPDX-License-Identifier: MIT
// Whether an X server answers: the one probe start-up asks before the toolkit connects.
#pragma once

#include <chrono>
#include <string>

#include "platform/boundedprobe.h"

// Whether the X server named by display (DISPLAY's syntax; empty means DISPLAY's own value)
// accepts a connection and completes its setup within deadline, with the authority the
// toolkit's xcb plug-in will use. A server that accepts and never answers gives false once
// the deadline has passed. An unset or empty DISPLAY with no name gives false at once.
bool xServerAnswers(const std::string& display, std::chrono::milliseconds deadline = kDisplayAnswerDeadline);

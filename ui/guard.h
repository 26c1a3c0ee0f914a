// SPDX-License-Identifier: MIT
// The window's guard: the engine's guard, with the mouse capture cancelled before the error box.
#pragma once

#include <string>
#include <utility>

#include "engine/guard.h"
#include "engine/ports.h"

// Cancels the mouse capture, then shows the general error box.
void reportHandlerError(MessageBoxService& boxes, const std::string& message) noexcept;

// Runs handler through guardedWith; an error that leaves it is shown by
// reportHandlerError. Nothing crosses into Qt.
template <typename Handler>
void guarded(MessageBoxService& boxes, Handler&& handler) noexcept
{
    guardedWith(std::forward<Handler>(handler),
                [&boxes](const std::string& message) { reportHandlerError(boxes, message); });
}

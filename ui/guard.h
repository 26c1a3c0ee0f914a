// SPDX-License-Identifier: MIT
// The window's guard: the engine's guard, with the mouse capture cancelled before the error box.
#pragma once

#include <new>
#include <string>
#include <utility>

#include "engine/guard.h"
#include "engine/ports.h"

// The general error box's text when memory runs out in a handler (Windows-1252),
// in place of the library's English «std::bad_alloc».
inline constexpr const char* kOutOfMemoryMessage =
    "M\xE9moire insuffisante : l'op\xE9ration n'a pas pu aboutir. L'affichage est inchang\xE9.";

// Cancels the mouse capture, then shows the general error box.
void reportHandlerError(MessageBoxService& boxes, const std::string& message) noexcept;

// Runs handler through guardedWith; an error that leaves it is shown by
// reportHandlerError, memory running out with kOutOfMemoryMessage. The
// display port takes back its text when memory runs out in the middle of a
// change, so the display and the calculator still hold the same text.
// Nothing crosses into Qt.
template <typename Handler>
void guarded(MessageBoxService& boxes, Handler&& handler) noexcept
{
    const auto report = [&boxes](const std::string& message) { reportHandlerError(boxes, message); };
    guardedWith(
        [&handler, &report] {
            try {
                std::forward<Handler>(handler)();
            } catch (const std::bad_alloc&) {
                report(kOutOfMemoryMessage);
            }
        },
        report);
}

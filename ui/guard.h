// SPDX-License-Identifier: MIT
// The one guard every handler runs through: an error that leaves it is shown, never propagated.
#pragma once

#include <exception>
#include <string>

#include "engine/errors.h"
#include "engine/ports.h"

// Cancels the mouse capture, then shows the general error box.
void reportHandlerError(MessageBoxService& boxes, const std::string& message) noexcept;

// Runs handler; an Exception (or any standard exception) that leaves it is
// shown in the general error box and the program goes on with the state the
// failure left. Nothing crosses into Qt.
template <typename Handler>
void guarded(MessageBoxService& boxes, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const Exception& e) {
        reportHandlerError(boxes, e.message());
    } catch (const std::exception& e) {
        reportHandlerError(boxes, e.what());
    }
}

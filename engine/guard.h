// SPDX-License-Identifier: MIT
// The one guard every handler runs through: an error that leaves it is reported, never propagated.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/errors.h"

// Runs handler; the message of an Exception (or of any standard exception)
// that leaves it goes to report, and the program goes on with the state the
// failure left. report takes the message as const std::string&.
template <typename Handler, typename Report>
void guardedWith(Handler&& handler, Report&& report) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(std::string(e.what()));
    }
}

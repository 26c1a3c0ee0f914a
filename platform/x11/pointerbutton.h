// SPDX-License-Identifier: MIT
// The left button as the X server has it now.
#pragma once

#include <optional>

namespace x11 {

// Whether the left button is down now, asked of the X server on the toolkit's
// connection: a release the toolkit has read but not yet delivered counts.
// Nothing off X11.
std::optional<bool> leftButtonDown();

} // namespace x11

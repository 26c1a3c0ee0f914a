// SPDX-License-Identifier: MIT
// The name of the X display the toolkit is connected to, for connections of our own.
#pragma once

#include <string>

namespace x11 {

// The toolkit's display name (the -display argument or DISPLAY, as the toolkit opened it);
// empty when the toolkit is not on X11.
std::string toolkitDisplayName();

} // namespace x11

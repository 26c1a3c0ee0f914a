// SPDX-License-Identifier: MIT
// The window icon, from pictures the build prepared: nothing is decoded at start-up.
#pragma once

#include <QIcon>

namespace windowicon {

// The icon with a picture of each of identity::kIconSizes; a pixmap is made only
// when one is asked for (the window system takes each size once).
QIcon icon();

} // namespace windowicon

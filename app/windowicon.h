// SPDX-License-Identifier: MIT
// The window icon, from pictures the build prepared: nothing is decoded at start-up.
#pragma once

#include <QIcon>

class QWindow;

namespace windowicon {

// The icon with a picture of each of identity::kIconSizes; a pixmap is made only
// when one is asked for (the window system takes each size once).
QIcon icon();

// Gives the application that icon once window has shown its first frame: handing
// each size to the window system costs more than the frame does, and the frame
// does not draw it.
void setAfterFirstFrame(QWindow* window);

} // namespace windowicon

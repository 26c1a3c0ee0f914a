// SPDX-License-Identifier: MIT
// The services a window reaches the system through, built once in main (or by a test) and passed down.
#pragma once

#include "engine/ports.h"
#include "platform/systemfigures.h"
#include "platform/webpage.h"

// Each reference outlives every window it is given to.
struct Services {
    MessageBoxService& boxes;
    SystemFigures& figures;
    WebPageOpener& webPages; // the about box's link, the help pages' web links
};

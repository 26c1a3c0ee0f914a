// SPDX-License-Identifier: MIT
// The help context: the number that names a help topic, from F1 to the help file's context map.
#pragma once

#include <cstdint>

#include "help/helpmap.h"

// A topic's number, as the help file's context map (/#IVB) stores it: 32 bits.
// 0 offers no help.
using HelpContext = std::uint32_t;

// The main topic, the only one the calculator opens (F1 and the help button);
// the help project maps it to its page in help/helpmap.h.
inline constexpr HelpContext kMainHelpContext = IDH_MAIN;

// SPDX-License-Identifier: MIT
// The application's name, version and icon as the program announces them at start-up.
#pragma once

#include <array>

namespace identity {

// The title of the task-bar entry and the caption of the general error box.
inline constexpr char kDisplayName[] = "Calc Velmo";

// The same version as the Windows version resource (app/CalcVelmo.rc) and the metainfo.
inline constexpr char kVersion[] = "2.0.0.0";

// The desktop entry's file name without ".desktop": lets the desktop match the window to it.
inline constexpr char kDesktopFileName[] = "org.example.calcvelmo";

// The sizes of the window icon, compiled into the program under the "icons" resource group.
inline constexpr std::array<const char*, 4> kIconFiles = {
    ":/icons/calcvelmo-16.png",
    ":/icons/calcvelmo-32.png",
    ":/icons/calcvelmo-48.png",
    ":/icons/calcvelmo-256.png",
};

} // namespace identity

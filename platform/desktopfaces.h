// SPDX-License-Identifier: MIT
// The Windows faces the forms name, and the files of Debian's fonts-wine that stand in for them.
#pragma once

#include <array>
#include <string>

namespace desktopfaces {

// fonts-wine installs these outside fontconfig's folders.
inline constexpr const char* kFolder = "/usr/share/wine/fonts/";

struct Face {
    const char* family;
    const char* file; // in kFolder
};

// Only the regular Tahoma: Wine's bold face is barely heavier at the forms' 11 px, so bold text
// is emboldened from the regular outlines.
inline constexpr std::array<Face, 2> kFaces{{
    {"Tahoma", "tahoma.ttf"},
    {"MS Sans Serif", "ms_sans_serif.ttf"},
}};

inline std::string path(const Face& face)
{
    return std::string(kFolder) + face.file;
}

} // namespace desktopfaces

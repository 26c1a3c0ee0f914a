// SPDX-License-Identifier: MIT
// The window icon, from pixels the build laid out: nothing is decoded at start-up.
#pragma once

#include <array>
#include <cstdint>

#include <QIcon>

namespace windowicon {

// One size of the icon: size × size pixels, rows from the top, each pixel a
// QImage::Format_ARGB32_Premultiplied value. The pictures are those of identity::kIconFiles.
struct Picture {
    int size;
    const std::uint32_t* pixels;
};
inline constexpr std::size_t kPictureCount = 4;
extern const std::array<Picture, kPictureCount> kPictures;

// The icon with a pixmap of each size, drawn over the compiled pixels.
QIcon icon();

} // namespace windowicon

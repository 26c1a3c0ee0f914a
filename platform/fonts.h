// SPDX-License-Identifier: MIT
// The Windows faces the forms name ("Tahoma", "MS Sans Serif"), made available on Linux.
#pragma once

#include <QByteArray>

// Makes Wine's metric-compatible Tahoma (its regular face, emboldened for bold text) and
// MS Sans Serif available when the system has no such families, from the build's description
// of their files while the files are unchanged, and substitutes DejaVu Sans where neither
// exists. Call after QApplication exists and before any font is used.
void loadDesktopFonts();

// What text drawn in the desktop faces depends on beyond the text and its font, as text: the
// toolkit's, fontconfig's, FreeType's and HarfBuzz's builds, fontconfig's configuration files,
// whether the desktop's own settings override fontconfig's, whether a screen is scaled, and
// where each desktop face came from (loadDesktopFonts, called before). Equal stamps draw equal
// text: the build stamps what it draws with, and the program draws it again only when its own
// stamp differs. Costs no font engine.
QByteArray fontRenderingStamp();

// SPDX-License-Identifier: MIT
// The Windows faces the forms name ("Tahoma", "MS Sans Serif"), made available on Linux.
#pragma once

// Makes Wine's metric-compatible Tahoma (its regular face, emboldened for bold text) and
// MS Sans Serif available when the system has no such families, from the build's description
// of their files while the files are unchanged, and substitutes DejaVu Sans where neither
// exists. Call after QApplication exists and before any font is used.
void loadDesktopFonts();

// SPDX-License-Identifier: MIT
// The Windows faces the forms name ("Tahoma", "MS Sans Serif"), made available on Linux.
#pragma once

// Registers Wine's metric-compatible Tahoma (its regular face, emboldened for
// bold text) and MS Sans Serif when the system has no such families, and
// substitutes DejaVu Sans where neither exists.
// Call after QApplication exists.
void loadDesktopFonts();

// SPDX-License-Identifier: MIT
// The Windows faces the forms name ("Tahoma", "MS Sans Serif"), made available on Linux.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>

// Makes Wine's metric-compatible Tahoma (its regular face, emboldened for bold text) and
// MS Sans Serif available when the system has no such families, from the build's description
// of their files while the files are unchanged, and substitutes DejaVu Sans where neither
// exists. Call after QApplication exists and before any font is used.
void loadDesktopFonts();

// What text drawn in fonts depends on beyond the text and its font, as text: the toolkit's,
// fontconfig's, FreeType's and HarfBuzz's builds, whether the desktop's own settings override
// fontconfig's, whether a screen is scaled, where each desktop face came from (loadDesktopFonts,
// called before), and for each font what fontconfig's rules resolve for it as the toolkit asks
// (its file, hinting, antialiasing, subpixel order, LCD filter, emboldening, autohinting).
// Configuration that does not touch those fonts leaves it alone. Equal stamps draw equal text:
// the build stamps what it draws with, and the program draws it again only when its own stamp
// for the same fonts (stampedFonts) differs. Costs no font engine.
QByteArray fontRenderingStamp(const QList<QFont>& fonts);

// The fonts a stamp was made for.
QList<QFont> stampedFonts(const QByteArray& stamp);

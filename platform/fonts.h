// SPDX-License-Identifier: MIT
// The Windows faces the forms name ("Tahoma", "MS Sans Serif"), made available on Linux.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFont>
#include <QList>
#include <QStringList>

// Makes Wine's metric-compatible Tahoma (its regular face, emboldened for bold text) and
// MS Sans Serif available when the system has no such families, from the build's description
// of their files while the files are unchanged, and substitutes DejaVu Sans where neither
// exists. Call after QApplication exists and before any font is used.
void loadDesktopFonts();

// What text drawn in fonts depends on beyond the text and its font, as text: the toolkit's,
// fontconfig's, FreeType's and HarfBuzz's builds, whether the desktop's own settings override
// fontconfig's, whether a screen is scaled, where each desktop face came from (loadDesktopFonts,
// called before); what fontconfig's rules see (their files, and the language, program name and
// desktop the substitutions add); and for each font what those rules resolve for it as
// the toolkit asks (its file, hinting, antialiasing, subpixel order, LCD filter, emboldening,
// autohinting). The rules are stated for programName (the program's executable name), and for
// each of languages where they answer those as they answer this process (for this process's
// language without languages), in sorted order: the same whatever language the build ran in.
// Costs no font engine.
QByteArray fontRenderingStamp(const QList<QFont>& fonts, const char* programName = nullptr,
                              const QByteArrayList& languages = {});

// Whether text in the fonts stamp names is drawn here as where stamp was made: the same session,
// and the same rules (which answer alike, at the cost of no substitution) or, when the
// configuration differs, the same answers for each font. Configuration that does not reach those
// fonts (other families' rules and packages) leaves them alike.
bool rendersAsStamped(const QByteArray& stamp);

// The fonts a stamp was made for, as QFont::toString describes them.
QStringList stampedFonts(const QByteArray& stamp);

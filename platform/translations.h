// SPDX-License-Identifier: MIT
// The toolkit's own texts (edit menus, standard buttons) in French, and every window laid out
// left to right, whatever the user's locale: the program speaks French and its skin is a picture.
#pragma once

class QString;

// Installs the toolkit's French translation (qtbase_fr.qm) from folder, the
// toolkit's translations folder by default; where that file cannot be read,
// the program's own French texts for the display's edit menu stand in.
// Then fixes the application's layout direction to left to right, which the
// toolkit would otherwise take from a right-to-left translation or -reverse.
// Call it after the application object exists and before any window does.
// Returns whether the toolkit's file was loaded.
bool loadToolkitTranslation();
bool loadToolkitTranslation(const QString& folder);

// SPDX-License-Identifier: MIT
// The toolkit's own texts (edit menus, standard buttons) in the user's language.
#pragma once

class QLocale;

// Installs the toolkit's translation for locale (the user's by default) from
// the toolkit's translations folder, qtbase_fr.qm for fr_FR; call it after the
// application object exists and before any window does. Returns false, and
// changes nothing, where the folder holds no translation for that language
// (English is the toolkit's own).
bool loadToolkitTranslation();
bool loadToolkitTranslation(const QLocale& locale);

// SPDX-License-Identifier: MIT
// The toolkit's translation, loaded once from QLibraryInfo's translations folder.
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadToolkitTranslation() { return loadToolkitTranslation(QLocale()); }

bool loadToolkitTranslation(const QLocale& locale)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Tries qtbase_fr_FR.qm, then qtbase_fr.qm, for each of the locale's languages.
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

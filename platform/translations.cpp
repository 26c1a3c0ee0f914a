// SPDX-License-Identifier: MIT
// The toolkit's French translation, with a few texts of our own where its file is missing.
#include "platform/translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

// The texts of the display's edit menu (read-only: copy and select all).
class EditMenuTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        (void)disambiguation;
        (void)n;
        if (qstrcmp(context, "QLineEdit") != 0)
            return {};
        if (qstrcmp(sourceText, "&Copy") == 0)
            return QStringLiteral("Cop&ier");
        if (qstrcmp(sourceText, "Select All") == 0)
            return QStringLiteral("Tout s\u00e9lectionner");
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool loadToolkitTranslation() { return loadToolkitTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

bool loadToolkitTranslation(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    const bool loaded = translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), folder);
    if (!loaded) {
        delete translator;
        translator = new EditMenuTranslator(QCoreApplication::instance());
    }
    QCoreApplication::installTranslator(translator);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return loaded;
}

// SPDX-License-Identifier: MIT
// Registration and substitution of the faces the forms name.
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

// Debian's fonts-wine installs these outside fontconfig's folders.
constexpr const char* kWineFonts = "/usr/share/wine/fonts/";

void provide(const QString& family, const QStringList& files)
{
    if (QFontDatabase::hasFamily(family))
        return;
    bool loaded = false;
    for (const QString& file : files)
        loaded = QFontDatabase::addApplicationFont(QLatin1String(kWineFonts) + file) >= 0 || loaded;
    if (!loaded || !QFontDatabase::hasFamily(family))
        QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
}

} // namespace

void loadDesktopFonts()
{
    provide(QStringLiteral("Tahoma"), {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")});
    provide(QStringLiteral("MS Sans Serif"), {QStringLiteral("ms_sans_serif.ttf")});
}

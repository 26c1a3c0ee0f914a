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

// families is the system's list, read once: QFontDatabase::hasFamily would
// ask fontconfig to resolve each name as an alias, which costs more than
// registering the file.
void provide(const QStringList& families, const QString& family, const char* file)
{
    if (families.contains(family, Qt::CaseInsensitive))
        return;
    const int id = QFontDatabase::addApplicationFont(QLatin1String(kWineFonts) + QLatin1String(file));
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive))
        QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
}

} // namespace

void loadDesktopFonts()
{
    const QStringList families = QFontDatabase::families();
    // Only the regular Tahoma: Wine's bold face is barely heavier at the
    // forms' 11 px, so bold text is emboldened from the regular outlines.
    provide(families, QStringLiteral("Tahoma"), "tahoma.ttf");
    provide(families, QStringLiteral("MS Sans Serif"), "ms_sans_serif.ttf");
}

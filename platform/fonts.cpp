// SPDX-License-Identifier: MIT
// Registration and substitution of the faces the forms name.
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "platform/desktopfaces.h"
#include "platform/preparedfont.h"

namespace {

// Which of the desktop faces' families fonts holds, in one pass over its faces. Read before the
// toolkit lists the fonts: asking it (QFontDatabase::hasFamily) would resolve each name as an
// alias.
std::array<bool, desktopfaces::kFaces.size()> systemHolds(const FcFontSet* fonts)
{
    std::array<bool, desktopfaces::kFaces.size()> found{};
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
            for (std::size_t face = 0; face < found.size(); ++face)
                found[face] = found[face] || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(
                                                                          desktopfaces::kFaces[face].family)) == 0;
    }
    return found;
}

// fontconfig's set of application fonts, made when there is none yet: adding a file that
// cannot exist makes it, as the toolkit does.
FcFontSet* applicationFonts()
{
    if (FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication))
        return fonts;
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(":/non-existent"));
    return FcConfigGetFonts(nullptr, FcSetApplication);
}

// A desktop face and the build's description of its file.
struct Prepared {
    const desktopfaces::Face* face;
    const preparedfont::Face* description;
};

// Adds the prepared faces to fontconfig's application fonts, those it holds already apart; gives
// those it could not add.
std::vector<const desktopfaces::Face*> addPrepared(const std::vector<Prepared>& faces)
{
    std::vector<const desktopfaces::Face*> failed;
    FcFontSet* fonts = applicationFonts();
    for (const Prepared& prepared : faces) {
        bool held = false;
        for (int i = 0; fonts != nullptr && !held && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            held = FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                   FcStrCmp(file, reinterpret_cast<const FcChar8*>(prepared.description->file)) == 0;
        }
        if (held)
            continue;
        FcPattern* pattern = fonts == nullptr ? nullptr : preparedfont::pattern(*prepared.description);
        if (pattern == nullptr || !FcFontSetAdd(fonts, pattern)) {
            if (pattern != nullptr)
                FcPatternDestroy(pattern);
            failed.push_back(prepared.face);
        }
    }
    return failed;
}

} // namespace

void loadDesktopFonts()
{
    // The faces the build prepared go to fontconfig before the toolkit lists the fonts, so
    // that fontconfig does not read their files; a file changed since the build is read.
    const auto system = systemHolds(FcConfigGetFonts(nullptr, FcSetSystem));
    std::vector<Prepared> prepared;
    std::vector<const desktopfaces::Face*> unprepared;
    for (std::size_t i = 0; i < desktopfaces::kFaces.size(); ++i) {
        const desktopfaces::Face& face = desktopfaces::kFaces[i];
        if (system[i])
            continue;
        const preparedfont::Face* description = preparedfont::find(desktopfaces::path(face).c_str());
        if (description != nullptr && preparedfont::fileMatches(*description))
            prepared.push_back({&face, description});
        else
            unprepared.push_back(&face);
    }
    if (!prepared.empty()) {
        const std::vector<const desktopfaces::Face*> failed = addPrepared(prepared);
        unprepared.insert(unprepared.end(), failed.begin(), failed.end());
        // The toolkit empties fontconfig's application fonts whenever it invalidates its font
        // database (an application font added or removed), then registers again only its own.
        // Directly, so the faces are back before the toolkit lists the fonts again.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [prepared] { addPrepared(prepared); }, Qt::DirectConnection);
    }
    for (const desktopfaces::Face* face : unprepared) {
        const QString family = QString::fromLatin1(face->family);
        // Only a regular file reaches FreeType: opening a FIFO would wait for a writer.
        const std::string file = desktopfaces::path(*face);
        struct stat status {};
        const bool regular = stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
        const int id = regular ? QFontDatabase::addApplicationFont(QString::fromStdString(file)) : -1;
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
    }
}

// SPDX-License-Identifier: MIT
// Registration and substitution of the faces the forms name.
#include "platform/fonts.h"

#include <QByteArrayList>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktopfaces.h"
#include "platform/preparedfont.h"

namespace {

// Where each desktop face came from, as loadDesktopFonts left it (part of the rendering stamp).
std::array<QByteArray, desktopfaces::kFaces.size()> g_origins;

// A file's name, size and modification time, as a line of the stamp.
QByteArray fileLine(const char* what, const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0)
        return QByteArray(what) + ' ' + path + " missing\n";
    return QByteArray(what) + ' ' + path + ' ' + QByteArray::number(qint64(status.st_size)) + ' ' +
           QByteArray::number(qint64(status.st_mtime)) + '\n';
}

// The loaded builds of the libraries that shape, rasterise and draw text, by their real files,
// into a list (they load in another order in each program).
int addTextLibrary(dl_phdr_info* info, size_t, void* data)
{
    static constexpr const char* kLibraries[] = {"/libfreetype.so", "/libharfbuzz.so", "/libfontconfig.so",
                                                 "/libQt6Gui.so", "/libQt6Widgets.so"};
    const char* name = info->dlpi_name;
    if (name == nullptr || *name == '\0')
        return 0;
    for (const char* library : kLibraries) {
        if (std::strstr(name, library) == nullptr)
            continue;
        char* real = realpath(name, nullptr);
        static_cast<QByteArrayList*>(data)->append(fileLine("library", real != nullptr ? real : name));
        std::free(real);
    }
    return 0;
}

// The toolkit takes the hinting and subpixel settings from the desktop rather than from
// fontconfig on these desktops (as it names them from the environment).
bool desktopOverridesFontconfig()
{
    const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    const QByteArray session = qgetenv("DESKTOP_SESSION").toLower();
    return current.contains("GNOME") || current.contains("UNITY") || current.contains("XFCE") ||
           session == "gnome" || session.contains("xfce") || qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID");
}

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
        if (system[i]) {
            g_origins[i] = "system";
            continue;
        }
        const preparedfont::Face* description = preparedfont::find(desktopfaces::path(face).c_str());
        if (description != nullptr && preparedfont::fileMatches(*description)) {
            prepared.push_back({&face, description});
            g_origins[i] = "prepared " + QByteArray(description->file) + ' ' +
                           QByteArray::number(description->fingerprint, 16);
        } else {
            unprepared.push_back(&face);
        }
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
        const bool added = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive);
        if (!added)
            QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
        const std::size_t index = std::size_t(face - desktopfaces::kFaces.data());
        g_origins[index] = added ? fileLine("read", file.c_str()).chopped(1) : QByteArray("substituted");
    }
}

QByteArray fontRenderingStamp()
{
    QByteArray stamp =
        "toolkit " + QByteArray(qVersion()) + "\nfontconfig " + QByteArray::number(FcGetVersion()) + '\n';
    QByteArrayList libraries;
    dl_iterate_phdr(addTextLibrary, &libraries);
    std::sort(libraries.begin(), libraries.end());
    stamp += libraries.join();
    if (FcStrList* files = FcConfigGetConfigFiles(nullptr)) {
        while (const FcChar8* file = FcStrListNext(files))
            stamp += fileLine("configuration", reinterpret_cast<const char*>(file));
        FcStrListDone(files);
    }
    stamp += desktopOverridesFontconfig() ? "desktop settings\n" : "fontconfig settings\n";
    bool scaled = false;
    for (const QScreen* screen : QGuiApplication::screens())
        scaled = scaled || screen->devicePixelRatio() != 1.0;
    stamp += scaled ? "scaled\n" : "unscaled\n";
    for (std::size_t i = 0; i < desktopfaces::kFaces.size(); ++i)
        stamp += QByteArray(desktopfaces::kFaces[i].family) + ": " +
                 (g_origins[i].isEmpty() ? QByteArray("not loaded") : g_origins[i]) + '\n';
    return stamp;
}

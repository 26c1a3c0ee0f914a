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
#include <map>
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

// Where a stamp names a font and what fontconfig resolves for it.
const QByteArray kFontLine = "font ";

// What the toolkit's font engine reads of fontconfig's answer for a font.
const FcChar8* const kResolvedFormat = reinterpret_cast<const FcChar8*>(
    "file=%{file} index=%{index} hinting=%{hinting} hintstyle=%{hintstyle} antialias=%{antialias} rgba=%{rgba} "
    "lcdfilter=%{lcdfilter} embolden=%{embolden} autohint=%{autohint}");

// The face among fontconfig's application and system fonts whose file and index these are.
const FcPattern* faceOf(const FcChar8* file, int index)
{
    for (FcSetName set : {FcSetApplication, FcSetSystem}) {
        const FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcChar8* held = nullptr;
            int heldIndex = 0;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &held) == FcResultMatch && FcStrCmp(held, file) == 0 &&
                FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &heldIndex) == FcResultMatch && heldIndex == index)
                return fonts->fonts[i];
        }
    }
    return nullptr;
}

// What the toolkit's font engine reads of fontconfig's answer for a face of family in file at
// pixelSize, asked as the toolkit asks it (QFontconfigDatabase::setupFontEngine: the family,
// file, index and pixel size, substituted by the configuration's rules and the defaults, then
// matched). The file's face is known, so it is not searched for among every font: fontconfig's
// match ranks the file above every other property, and would find that face; what the match
// adds to it (the rules aimed at fonts, and the pattern's values) is FcFontRenderPrepare,
// which is what FcFontMatch does with the face it found. Without file, or when the rules
// changed it to one it does not hold, the full match.
QByteArray resolved(const QByteArray& family, const QByteArray& file, double pixelSize, int weight, int slant)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return "no pattern";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    if (!file.isEmpty()) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
        FcPatternAddInteger(pattern, FC_INDEX, 0);
    } else {
        // The toolkit names the file it chose by the style; fontconfig chooses here.
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        FcPatternAddInteger(pattern, FC_SLANT, slant);
    }
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8* wanted = nullptr;
    int index = 0;
    const FcPattern* face = nullptr;
    if (!file.isEmpty() && FcPatternGetString(pattern, FC_FILE, 0, &wanted) == FcResultMatch &&
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch)
        face = faceOf(wanted, index);
    FcResult result = FcResultNoMatch;
    FcPattern* match = face != nullptr ? FcFontRenderPrepare(nullptr, pattern, const_cast<FcPattern*>(face))
                                       : FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return "no match";
    FcChar8* text = FcPatternFormat(match, kResolvedFormat);
    FcPatternDestroy(match);
    QByteArray described = text != nullptr ? QByteArray(reinterpret_cast<const char*>(text)) : "unformatted";
    FcStrFree(text);
    return described;
}

// fontconfig's answer for font as the toolkit asks it: once for each family, file and size
// (bold text in a desktop face is the same file emboldened by the toolkit, the same answer).
QByteArray resolution(const QFont& font)
{
    static std::map<QByteArray, QByteArray> answers;
    QByteArray family = font.family().toUtf8();
    QByteArray file;
    for (std::size_t i = 0; i < desktopfaces::kFaces.size(); ++i) {
        const desktopfaces::Face& face = desktopfaces::kFaces[i];
        const bool loaded = g_origins[i].startsWith("prepared ") || g_origins[i].startsWith("read ");
        if (loaded && family.compare(face.family, Qt::CaseInsensitive) == 0) {
            family = face.family;
            file = QByteArray::fromStdString(desktopfaces::path(face));
        }
    }
    const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const int weight = FcWeightFromOpenType(font.weight());
    const int slant = font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    const QByteArray key = family + '\n' + file + '\n' + QByteArray::number(pixelSize, 'g', 17) +
                           (file.isEmpty() ? '\n' + QByteArray::number(weight) + ' ' + QByteArray::number(slant) : "");
    auto found = answers.find(key);
    if (found == answers.end())
        found = answers.emplace(key, resolved(family, file, pixelSize, weight, slant)).first;
    return found->second;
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

QByteArray fontRenderingStamp(const QList<QFont>& fonts)
{
    QByteArray stamp =
        "toolkit " + QByteArray(qVersion()) + "\nfontconfig " + QByteArray::number(FcGetVersion()) + '\n';
    QByteArrayList libraries;
    dl_iterate_phdr(addTextLibrary, &libraries);
    std::sort(libraries.begin(), libraries.end());
    stamp += libraries.join();
    stamp += desktopOverridesFontconfig() ? "desktop settings\n" : "fontconfig settings\n";
    bool scaled = false;
    for (const QScreen* screen : QGuiApplication::screens())
        scaled = scaled || screen->devicePixelRatio() != 1.0;
    stamp += scaled ? "scaled\n" : "unscaled\n";
    for (std::size_t i = 0; i < desktopfaces::kFaces.size(); ++i)
        stamp += QByteArray(desktopfaces::kFaces[i].family) + ": " +
                 (g_origins[i].isEmpty() ? QByteArray("not loaded") : g_origins[i]) + '\n';
    // Each font once, in a fixed order: the stamp names the fonts, not the order they were met in.
    QByteArrayList described;
    for (const QFont& font : fonts) {
        const QByteArray line = kFontLine + font.toString().toUtf8() + " -> " + resolution(font) + '\n';
        if (!described.contains(line))
            described.append(line);
    }
    std::sort(described.begin(), described.end());
    return stamp + described.join();
}

QList<QFont> stampedFonts(const QByteArray& stamp)
{
    QList<QFont> fonts;
    for (const QByteArray& line : stamp.split('\n')) {
        const qsizetype end = line.indexOf(" -> ");
        QFont font;
        if (line.startsWith(kFontLine) && end > 0 &&
            font.fromString(QString::fromUtf8(line.mid(kFontLine.size(), end - kFontLine.size()))))
            fonts.append(font);
    }
    return fonts;
}

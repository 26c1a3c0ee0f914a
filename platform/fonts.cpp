// SPDX-License-Identifier: MIT
// Registration and substitution of the faces the forms name.
#include "platform/fonts.h"

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>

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
    QByteArray line = what;
    line.append(' ').append(path);
    struct stat status {};
    if (stat(path, &status) != 0)
        return line.append(" missing\n");
    return line.append(' ')
        .append(QByteArray::number(qint64(status.st_size)))
        .append(' ')
        .append(QByteArray::number(qint64(status.st_mtime)))
        .append('\n');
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
constexpr char kFontLine[] = "font ";
constexpr qsizetype kFontLineSize = sizeof kFontLine - 1;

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
// which is what FcFontMatch does with the face it found. Without file (a family that is no
// desktop face, whose file the toolkit chooses by the style: the desktop faces' origins in the
// stamp tell those sessions apart), or when the rules changed it to one it does not hold, the
// full match.
QByteArray resolved(const QByteArray& family, const QByteArray& file, double pixelSize, const char* programName,
                    const char* language)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return "no pattern";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // The rules see this name and language instead of this process's (the substitutions add them
    // only when missing).
    if (programName != nullptr)
        FcPatternAddString(pattern, FC_PRGNAME, reinterpret_cast<const FcChar8*>(programName));
    if (language != nullptr)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    if (!file.isEmpty()) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
        FcPatternAddInteger(pattern, FC_INDEX, 0);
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
    // Then the answer depends on every font fontconfig holds too.
    return face != nullptr ? described : described.append(" searched");
}

// fontconfig's answer for font as the toolkit asks it (for the rules of programName in language,
// or of this process in its own): once for each family, file and size (bold text in a desktop
// face is the same file emboldened by the toolkit, the same answer).
QByteArray resolution(const QFont& font, const char* programName, const char* language)
{
    static QByteArrayList asked, answers;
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
    QByteArray key = family;
    key.append('\n').append(file).append('\n').append(QByteArray::number(pixelSize, 'g', 17));
    key.append('\n').append(programName).append('\n').append(language);
    qsizetype found = asked.indexOf(key);
    if (found < 0) {
        asked.append(key);
        answers.append(resolved(family, file, pixelSize, programName, language));
        found = answers.size() - 1;
    }
    return answers.at(found);
}

// The language the substitutions give every pattern: the first of the default languages.
QByteArray defaultLanguage()
{
    QByteArray language;
    if (FcStrSet* languages = FcGetDefaultLangs()) {
        if (FcStrList* list = FcStrListCreate(languages)) {
            if (const FcChar8* first = FcStrListNext(list))
                language = reinterpret_cast<const char*>(first);
            FcStrListDone(list);
        }
        FcStrSetDestroy(languages);
    }
    return language;
}

// What the configuration's rules see beyond the pattern asked for, but the language: the program
// name (programName, or this process's) and desktop that the substitutions add to every pattern,
// and the files the rules come from (by a digest of their names, sizes and modification times:
// only their sameness counts). Reads no rule.
QByteArray rulesSeen(const char* programName)
{
    QByteArray rules;
    if (FcPattern* defaults = FcPatternCreate()) {
        if (programName != nullptr)
            FcPatternAddString(defaults, FC_PRGNAME, reinterpret_cast<const FcChar8*>(programName));
        FcDefaultSubstitute(defaults);
        if (FcChar8* text = FcPatternFormat(defaults, reinterpret_cast<const FcChar8*>(" | %{prgname} | %{desktop}"))) {
            rules.append(reinterpret_cast<const char*>(text));
            FcStrFree(text);
        }
        FcPatternDestroy(defaults);
    }
    QByteArray lines;
    int count = 0;
    if (FcStrList* list = FcConfigGetConfigFiles(nullptr)) {
        for (; const FcChar8* file = FcStrListNext(list); ++count)
            lines.append(fileLine("configuration", reinterpret_cast<const char*>(file)));
        FcStrListDone(list);
    }
    return rules.append("\nconfiguration ")
        .append(QByteArray::number(count))
        .append(" files ")
        .append(QCryptographicHash::hash(lines, QCryptographicHash::Md5).toHex())
        .append('\n');
}

// The stamp's lines before its rules: the libraries, the desktop, the screens and the faces.
QByteArray sessionSection()
{
    QByteArray stamp = "toolkit ";
    stamp.append(qVersion()).append("\nfontconfig ").append(QByteArray::number(FcGetVersion())).append('\n');
    QByteArrayList libraries;
    dl_iterate_phdr(addTextLibrary, &libraries);
    std::sort(libraries.begin(), libraries.end());
    stamp.append(libraries.join());
    stamp.append(desktopOverridesFontconfig() ? "desktop settings\n" : "fontconfig settings\n");
    bool scaled = false;
    for (const QScreen* screen : QGuiApplication::screens())
        scaled = scaled || screen->devicePixelRatio() != 1.0;
    stamp.append(scaled ? "scaled\n" : "unscaled\n");
    for (std::size_t i = 0; i < desktopfaces::kFaces.size(); ++i)
        stamp.append(desktopfaces::kFaces[i].family)
            .append(": ")
            .append(g_origins[i].isEmpty() ? QByteArray("not loaded") : g_origins[i])
            .append('\n');
    return stamp;
}

// The stamp's answers for the fonts of these descriptions (QFont::toString), for the rules of
// programName in language, or of this process in its own.
QByteArray answersSection(const QStringList& fonts, const char* programName = nullptr, const char* language = nullptr)
{
    QByteArray answers;
    QFont font;
    for (const QString& description : fonts)
        if (font.fromString(description))
            answers.append(kFontLine)
                .append(description.toUtf8())
                .append(" -> ")
                .append(resolution(font, programName, language))
                .append('\n');
    return answers;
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

QByteArray fontRenderingStamp(const QList<QFont>& fonts, const char* programName, const QByteArrayList& languages)
{
    QStringList descriptions;
    for (const QFont& font : fonts)
        descriptions.append(font.toString());
    const QByteArray answers = answersSection(descriptions);
    // The rules are stated for programName, and for languages, only where they answer those as
    // they answer this process (for this process's language alone without languages), in order:
    // the stamp does not depend on the language the build ran in.
    const char* name =
        programName != nullptr && answersSection(descriptions, programName) == answers ? programName : nullptr;
    QByteArrayList stated;
    for (const QByteArray& language : languages)
        if (!stated.contains(language) && (language == defaultLanguage() ||
                                           answersSection(descriptions, name, language.constData()) == answers))
            stated.append(language);
    if (languages.isEmpty())
        stated.append(defaultLanguage());
    std::sort(stated.begin(), stated.end());
    return sessionSection() + "rules " + stated.join(',') + rulesSeen(name) + answers;
}

bool rendersAsStamped(const QByteArray& stamp)
{
    // Asked once or twice as the program starts (the buttons' and the label's), of one stamp.
    static QByteArray last;
    static bool lastVerdict = false;
    if (!last.isNull() && stamp == last)
        return lastVerdict;
    last = stamp;
    lastVerdict = false;
    const qsizetype rules = stamp.indexOf("\nrules ") + 1;
    if (rules <= 0 || stamp.left(rules) != sessionSection())
        return false;
    const qsizetype seen = stamp.indexOf(" | ", rules);
    qsizetype answers = stamp.indexOf(QByteArray("\n") + kFontLine, rules) + 1;
    if (answers <= 0)
        answers = stamp.size();
    if (seen < 0 || seen > answers)
        return false;
    // The same rules, seeing the same name, desktop and language, answer the same fonts alike:
    // the answers stand unless one depended on every font held.
    const QByteArrayView stamped = QByteArrayView(stamp).sliced(answers);
    const QByteArrayList stated = stamp.mid(rules + 6, seen - rules - 6).split(',');
    if (stated.contains(defaultLanguage()) && QByteArrayView(stamp).sliced(seen, answers - seen) == rulesSeen(nullptr) &&
        !stamped.contains(" searched\n"))
        return lastVerdict = true;
    return lastVerdict = stamped == answersSection(stampedFonts(stamp));
}

QStringList stampedFonts(const QByteArray& stamp)
{
    QStringList fonts;
    for (const QByteArray& line : stamp.split('\n')) {
        const qsizetype end = line.indexOf(" -> ");
        if (line.startsWith(kFontLine) && end > 0)
            fonts.append(QString::fromUtf8(line.mid(kFontLineSize, end - kFontLineSize)));
    }
    return fonts;
}

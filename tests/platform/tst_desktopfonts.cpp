// SPDX-License-Identifier: MIT
// Tests of the desktop faces: the build's description of each file is fontconfig's own reading
// of it, the forms' families resolve to Wine's files, and they stay when the toolkit empties
// fontconfig's application fonts; the rendering stamp follows the configuration that reaches
// the fonts it names, and only that.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/desktopfaces.h"
#include "platform/fonts.h"
#include "platform/filefingerprint.h"
#include "platform/preparedfont.h"

namespace {

// Loads the program's desktop fonts once, then checks them at three points: the patterns made at
// build time against what fontconfig reads from the files now, the families as Qt resolves them,
// and the size and time check that ties a prepared pattern to its file. The tests share the
// process-wide state of fontconfig and Qt, so fonts lost or doubled by one test are still so in
// the next. The helper here counts the entries of fontconfig's application set whose path is
// exactly the one given; a missing set counts as 0.
int applicationFacesOf(const char* file)
{
    int held = 0;
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &name) == FcResultMatch &&
            FcStrCmp(name, reinterpret_cast<const FcChar8*>(file)) == 0)
            ++held;
    }
    return held;
}

// The fonts of the main window's labels.
QList<QFont> labelFonts()
{
    QList<QFont> fonts;
    for (const auto& [family, pixels, bold] : {std::tuple{"Tahoma", 11, false}, std::tuple{"Tahoma", 11, true},
                                               std::tuple{"Tahoma", 13, false}, std::tuple{"Tahoma", 21, false},
                                               std::tuple{"MS Sans Serif", 11, false}}) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(pixels);
        font.setBold(bold);
        fonts.append(font);
    }
    return fonts;
}

// fontconfig's full answer for a desktop face's font, as the toolkit asks for it: family, file,
// index and pixel size, substituted, then matched among every font.
QByteArray fullMatch(const QFont& font)
{
    QByteArray file;
    for (const desktopfaces::Face& face : desktopfaces::kFaces)
        if (font.family() == QLatin1String(face.family))
            file = QByteArray::fromStdString(desktopfaces::path(face));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().toUtf8().constData()));
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, font.pixelSize());
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return "no match";
    FcChar8* text = FcPatternFormat(match, reinterpret_cast<const FcChar8*>(
        "file=%{file} index=%{index} hinting=%{hinting} hintstyle=%{hintstyle} antialias=%{antialias} rgba=%{rgba} "
        "lcdfilter=%{lcdfilter} embolden=%{embolden} autohint=%{autohint}"));
    FcPatternDestroy(match);
    const QByteArray answer(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return answer;
}

// Run as a child (kStampChild set): the stamp of the label fonts, a line "full <font> -> <answer>"
// for each, and with kStampFile set, "verdict yes" or "verdict no": whether the fonts render here
// as that file's stamp says; for the configuration the environment names.
constexpr const char* kStampChild = "VELMO_TEST_PRINT_STAMP";
constexpr const char* kStampFile = "VELMO_TEST_STAMP_FILE";

int printStamp(int argc, char** argv)
{
    QApplication app(argc, argv);
    loadDesktopFonts();
    QByteArray out = fontRenderingStamp(labelFonts());
    for (const QFont& font : labelFonts())
        out += "full " + font.toString().toUtf8() + " -> " + fullMatch(font) + '\n';
    if (qEnvironmentVariableIsSet(kStampFile)) {
        QFile file(qEnvironmentVariable(kStampFile));
        out += file.open(QIODevice::ReadOnly) && rendersAsStamped(file.readAll()) ? "verdict yes\n" : "verdict no\n";
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return 0;
}

// The child's output split into the stamp, the full answers and the verdict.
struct ChildStamp {
    QByteArray stamp;
    QByteArrayList full;
    QByteArray verdict;
};

// A fontconfig configuration of a folder of its own: the system's, then the files given, with
// caches in the folder.
class Configuration {
public:
    bool isValid() const { return m_folder.isValid(); }
    QString path(const QString& name) const { return m_folder.filePath(name); }

    void write(const QString& name, const QByteArray& body) const
    {
        QFile file(path(name));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n" +
                   body + "\n</fontconfig>\n");
    }

    // The child's stamp under this configuration, with its verdict on the stamp of the file
    // compared when given; empty when it failed.
    ChildStamp stamp(const QString& compared = {}) const
    {
        write(QStringLiteral("fonts.conf"),
              "<include>/etc/fonts/fonts.conf</include>\n<include ignore_missing=\"yes\">" + path("conf.d").toUtf8() +
                  "</include>\n<cachedir>" + path("cache").toUtf8() + "</cachedir>");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kStampChild), QStringLiteral("1"));
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), path(QStringLiteral("fonts.conf")));
        if (!compared.isEmpty())
            environment.insert(QLatin1String(kStampFile), compared);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("the child printing the stamp failed: %s", child.readAllStandardError().constData());
            return {};
        }
        ChildStamp result;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("full "))
                result.full.append(line.mid(5));
            else if (line.startsWith("verdict "))
                result.verdict = line.mid(8);
            else if (!line.isEmpty())
                result.stamp += line + '\n';
        }
        return result;
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

class tst_DesktopFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void preparedFacesAreFontconfigsReading();
    void formFamiliesResolve_data();
    void formFamiliesResolve();
    void facesStayWhenTheToolkitInvalidates();
    void changedFileIsNotPrepared();
    void renderingStampNamesTheFaces();
    void renderingStampNamesTheDesktop_data();
    void renderingStampNamesTheDesktop();
    void renderingStampNamesItsFonts();
    void renderingStampFollowsTheLabelsRules_data();
    void renderingStampFollowsTheLabelsRules();
};

void tst_DesktopFonts::initTestCase()
{
    // Qt Test runs this slot once before the first test, so the others find the fonts already
    // loaded.
    loadDesktopFonts();
}

void tst_DesktopFonts::preparedFacesAreFontconfigsReading()
{
    // QSKIP returns from the test, so an empty table is reported as skipped instead of passing
    // through a loop that checks nothing.
    if (preparedfont::kFaceCount == 0)
        QSKIP("fonts-wine was missing when the program was built");
    for (int i = 0; i < preparedfont::kFaceCount; ++i) {
        const preparedfont::Face& face = preparedfont::kFaces[i];
        // A font file that changed after the build fails here under its own path, before any
        // pattern is compared.
        QVERIFY2(preparedfont::fileMatches(face), face.file);
        int count = 0;
        // Index 0 asks for the first face of the file. The caller owns the pattern returned and
        // has to destroy it.
        FcPattern* read = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.file), 0, nullptr, &count);
        FcPattern* prepared = preparedfont::pattern(face);
        QVERIFY(read != nullptr);
        QVERIFY(prepared != nullptr);
        // The result is kept because a failing QVERIFY2 leaves the function at once: the patterns
        // are printed if they differ, then destroyed, and only then is the verdict given.
        const bool equal = FcPatternEqual(read, prepared);
        if (!equal) {
            FcPatternPrint(read);
            FcPatternPrint(prepared);
        }
        FcPatternDestroy(read);
        FcPatternDestroy(prepared);
        QVERIFY2(equal, face.file);
    }
}

void tst_DesktopFonts::formFamiliesResolve_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Tahoma 11 px") << "Tahoma" << 11 << false;
    QTest::newRow("Tahoma 16 px bold") << "Tahoma" << 16 << true;
    QTest::newRow("MS Sans Serif 11 px") << "MS Sans Serif" << 11 << false;
}

void tst_DesktopFonts::formFamiliesResolve()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // QFont merely repeats the family asked for; QFontInfo names the one really chosen, so a
    // silent substitute shows here.
    QCOMPARE(QFontInfo(font).family(), family);
    QVERIFY(QFontDatabase::families().contains(family));
    // An engine is made from the face's file.
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), family);
}

void tst_DesktopFonts::facesStayWhenTheToolkitInvalidates()
{
    // Adding and removing an application font make the toolkit empty fontconfig's
    // application fonts twice; a change signal of its own must not add a face twice.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // The id is -1 when the file cannot be loaded, so this test needs DejaVu Sans at that very
    // path.
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    emit qApp->fontDatabaseChanged();
    for (const desktopfaces::Face& face : desktopfaces::kFaces) {
        const QString family = QString::fromLatin1(face.family);
        QVERIFY2(QFontDatabase::families().contains(family), face.family);
        QFont font(family);
        font.setPixelSize(11);
        QCOMPARE(QFontInfo(font).family(), family);
        const std::string file = desktopfaces::path(face);
        // Only files with a prepared pattern are counted. A count of 0 would mean the face was
        // lost when the set was emptied, 2 that it was added again.
        if (preparedfont::find(file.c_str()) != nullptr)
            QCOMPARE(applicationFacesOf(file.c_str()), 1);
    }
}

void tst_DesktopFonts::changedFileIsNotPrepared()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // Larger than both spans the fingerprint reads.
    QByteArray content(3 * kFingerprintSpan, 'a');
    file.write(content);
    file.flush();
    struct stat status {};
    QVERIFY(stat(file.fileName().toLocal8Bit().constData(), &status) == 0);
    const QByteArray path = file.fileName().toLocal8Bit();
    const std::optional<std::uint64_t> fingerprint = fileFingerprint(file.handle(), status.st_size);
    QVERIFY(fingerprint.has_value());

    // Another content of the same size, given the same modification time.
    const auto sameSizeAndTime = [&](qsizetype at) {
        QByteArray changed = content;
        changed[at] = 'b';
        QVERIFY(file.seek(0));
        file.write(changed);
        file.flush();
        const timespec times[2] = {status.st_atim, status.st_mtim};
        QVERIFY(futimens(file.handle(), times) == 0);
    };

    const preparedfont::Face same{path.constData(), status.st_size, status.st_mtime, *fingerprint, nullptr, 0};
    const preparedfont::Face larger{path.constData(), status.st_size + 1, status.st_mtime, *fingerprint, nullptr, 0};
    const preparedfont::Face older{path.constData(), status.st_size, status.st_mtime - 1, *fingerprint, nullptr, 0};
    const preparedfont::Face missing{"/nonexistent/tahoma.ttf", status.st_size, status.st_mtime, *fingerprint,
                                     nullptr, 0};
    QVERIFY(preparedfont::fileMatches(same));
    QVERIFY(!preparedfont::fileMatches(larger));
    QVERIFY(!preparedfont::fileMatches(older));
    QVERIFY(!preparedfont::fileMatches(missing));
    sameSizeAndTime(10); // in the table directory of a font
    QVERIFY(!preparedfont::fileMatches(same));
    sameSizeAndTime(content.size() - 1);
    QVERIFY(!preparedfont::fileMatches(same));

    // A FIFO at the path is refused without waiting for a writer.
    const QByteArray fifo = path + ".fifo";
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    const preparedfont::Face pipe{fifo.constData(), 0, status.st_mtime, *fingerprint, nullptr, 0};
    QVERIFY(!preparedfont::fileMatches(pipe));
    unlink(fifo.constData());
}



// The stamp says where each desktop face came from, and which fontconfig configuration and
// libraries drew it; the same twice.
void tst_DesktopFonts::renderingStampNamesTheFaces()
{
    const QByteArray stamp = fontRenderingStamp({});
    QCOMPARE(fontRenderingStamp({}), stamp);
    for (int i = 0; i < preparedfont::kFaceCount; ++i)
        QVERIFY2(stamp.contains(": prepared " + QByteArray(preparedfont::kFaces[i].file) + ' '), stamp.constData());
    QVERIFY2(stamp.contains("libfreetype.so"), stamp.constData());
    QVERIFY2(stamp.contains("\nunscaled\n"), stamp.constData());
}

void tst_DesktopFonts::renderingStampNamesTheDesktop_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("changes");
    QTest::newRow("GNOME") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("ubuntu:GNOME") << true;
    QTest::newRow("Xfce") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("XFCE") << true;
    QTest::newRow("GNOME session") << QByteArray("DESKTOP_SESSION") << QByteArray("gnome") << true;
    QTest::newRow("GNOME session id") << QByteArray("GNOME_DESKTOP_SESSION_ID") << QByteArray("this-is-deprecated")
                                      << true;
    QTest::newRow("KDE") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("KDE") << false;
}

// On the desktops whose own font settings the toolkit reads instead of fontconfig's, text is
// drawn otherwise: the stamp differs there, and only there.
void tst_DesktopFonts::renderingStampNamesTheDesktop()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, changes);
    const QByteArray before = fontRenderingStamp({});
    const QByteArray kept = qgetenv(variable.constData());
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    qputenv(variable.constData(), value);
    const QByteArray during = fontRenderingStamp({});
    if (wasSet)
        qputenv(variable.constData(), kept);
    else
        qunsetenv(variable.constData());
    QCOMPARE(during != before, changes);
    QCOMPARE(fontRenderingStamp({}), before);
}

// The stamp names its fonts in order and gives them back; what it says of each is fontconfig's
// full answer, though it asks less. Under other rules it is compared by its answers.
void tst_DesktopFonts::renderingStampNamesItsFonts()
{
    const QList<QFont> fonts = labelFonts();
    const QByteArray stamp = fontRenderingStamp(fonts);
    QStringList descriptions;
    for (const QFont& font : fonts)
        descriptions.append(font.toString());
    QCOMPARE(stampedFonts(stamp), descriptions);
    for (const QFont& font : fonts)
        QVERIFY2(stamp.contains("font " + font.toString().toUtf8() + " -> " + fullMatch(font) + '\n'),
                 (fullMatch(font) + "\nnot in\n" + stamp).constData());
    QVERIFY(rendersAsStamped(stamp));
    QByteArray otherRules = stamp;
    otherRules.replace("\nrules ", "\nrules elsewhere ");
    QVERIFY(rendersAsStamped(otherRules));
    QByteArray otherAnswers = otherRules;
    otherAnswers.replace("hinting=", "hinting=not-");
    QVERIFY(!rendersAsStamped(otherAnswers));
    QByteArray otherSession = stamp;
    otherSession.replace("\nunscaled\n", "\nscaled\n");
    QVERIFY(!rendersAsStamped(otherSession));
    // The rules are stated for the program's name and the languages given where they change no
    // answer.
    const QByteArray named = fontRenderingStamp(fonts, "CalcVelmo", {"fr", "de"});
    QVERIFY2(named.contains(" | CalcVelmo | "), named.constData());
    QVERIFY2(named.contains("fr") && named.contains("de"), named.constData());
    // Whatever order they are given in (the build's own language first, as it may be).
    QCOMPARE(fontRenderingStamp(fonts, "CalcVelmo", {"de", "fr"}), named);
    QVERIFY(rendersAsStamped(named) == rendersAsStamped(stamp));
}

void tst_DesktopFonts::renderingStampFollowsTheLabelsRules_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<bool>("changes");
    const QByteArray smallSizes = "<test name=\"pixelsize\" compare=\"less_eq\"><double>12</double></test>";
    QTest::newRow("nothing added") << QByteArray() << false;
    QTest::newRow("another family's hinting")
        << QByteArray("<match target=\"font\"><test name=\"family\"><string>DejaVu Serif</string></test>"
                      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit></match>")
        << false;
    QTest::newRow("sizes no label has")
        << QByteArray("<match target=\"pattern\"><test name=\"pixelsize\" compare=\"more\"><double>30</double>"
                      "</test><edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit></match>")
        << false;
    QTest::newRow("an alias of another family")
        << QByteArray("<alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>") << false;
    QTest::newRow("hint style at the labels' small size")
        << QByteArray("<match target=\"pattern\">" + smallSizes +
                      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit></match>")
        << true;
    QTest::newRow("no antialiasing for Tahoma")
        << QByteArray("<match target=\"font\"><test name=\"family\"><string>Tahoma</string></test>"
                      "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit></match>")
        << true;
    QTest::newRow("subpixel order everywhere")
        << QByteArray("<match target=\"font\"><edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit></match>")
        << true;
    QTest::newRow("autohinting for this program")
        << QByteArray("<match target=\"pattern\"><test name=\"prgname\"><string>tst_desktopfonts</string></test>"
                      "<edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit></match>")
        << true;
}

// Under the system's configuration with a file added (as a font package adds one), the label
// fonts render as the stamp made before says unless the file reaches what the toolkit reads of
// them; in each case what the stamp says is fontconfig's full answer.
void tst_DesktopFonts::renderingStampFollowsTheLabelsRules()
{
    QFETCH(QByteArray, rule);
    QFETCH(bool, changes);
    const Configuration configuration;
    QVERIFY(configuration.isValid());
    const ChildStamp before = configuration.stamp();
    QVERIFY(!before.stamp.isEmpty());
    const QString stampFile = configuration.path(QStringLiteral("before.stamp"));
    QFile file(stampFile);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before.stamp) == before.stamp.size());
    file.close();
    // Under the same rules, by the rules alone.
    QCOMPARE(configuration.stamp(stampFile).verdict, QByteArray("yes"));
    if (!rule.isEmpty())
        configuration.write(QStringLiteral("conf.d/60-added.conf"), rule);
    // An added package's fonts, too: a folder with a face of a family the labels do not use.
    QVERIFY(QDir().mkpath(configuration.path(QStringLiteral("fonts"))));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                        configuration.path(QStringLiteral("fonts/Added-Bold.ttf"))));
    configuration.write(QStringLiteral("conf.d/50-folder.conf"),
                        "<dir>" + configuration.path(QStringLiteral("fonts")).toUtf8() + "</dir>");
    const ChildStamp after = configuration.stamp(stampFile);
    QVERIFY(!after.stamp.isEmpty());
    QVERIFY2(after.stamp != before.stamp, "the configuration files are named");
    QCOMPARE(after.verdict, changes ? QByteArray("no") : QByteArray("yes"));
    for (const ChildStamp* stamp : {&before, &after}) {
        QCOMPARE(stamp->full.size(), labelFonts().size());
        for (const QByteArray& full : stamp->full)
            QVERIFY2(stamp->stamp.contains("font " + full + '\n'), (full + "\nnot in\n" + stamp->stamp).constData());
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kStampChild))
        return printStamp(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_DesktopFonts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktopfonts.moc"

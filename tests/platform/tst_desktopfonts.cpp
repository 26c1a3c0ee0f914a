// SPDX-License-Identifier: MIT
// Tests of the desktop faces: the build's description of each file is fontconfig's own reading
// of it, the forms' families resolve to Wine's files, and they stay when the toolkit empties
// fontconfig's application fonts.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktopfaces.h"
#include "platform/fonts.h"
#include "platform/filefingerprint.h"
#include "platform/preparedfont.h"

namespace {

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
};

void tst_DesktopFonts::initTestCase()
{
    loadDesktopFonts();
}

void tst_DesktopFonts::preparedFacesAreFontconfigsReading()
{
    if (preparedfont::kFaceCount == 0)
        QSKIP("fonts-wine was missing when the program was built");
    for (int i = 0; i < preparedfont::kFaceCount; ++i) {
        const preparedfont::Face& face = preparedfont::kFaces[i];
        QVERIFY2(preparedfont::fileMatches(face), face.file);
        int count = 0;
        FcPattern* read = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.file), 0, nullptr, &count);
        FcPattern* prepared = preparedfont::pattern(face);
        QVERIFY(read != nullptr);
        QVERIFY(prepared != nullptr);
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
    const QByteArray stamp = fontRenderingStamp();
    QCOMPARE(fontRenderingStamp(), stamp);
    for (int i = 0; i < preparedfont::kFaceCount; ++i)
        QVERIFY2(stamp.contains(": prepared " + QByteArray(preparedfont::kFaces[i].file) + ' '), stamp.constData());
    QVERIFY2(stamp.contains("\nconfiguration "), stamp.constData());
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
    const QByteArray before = fontRenderingStamp();
    const QByteArray kept = qgetenv(variable.constData());
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    qputenv(variable.constData(), value);
    const QByteArray during = fontRenderingStamp();
    if (wasSet)
        qputenv(variable.constData(), kept);
    else
        qunsetenv(variable.constData());
    QCOMPARE(during != before, changes);
    QCOMPARE(fontRenderingStamp(), before);
}

QTEST_MAIN(tst_DesktopFonts)
#include "tst_desktopfonts.moc"

// SPDX-License-Identifier: MIT
// Tests of the help viewer behind HtmlHelpA, on the built help file and on small crafted ones.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QListWidget>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "platform/help/chmfile.h"
#include "platform/help/helpviewer.h"
#include "support/chmwriter.h"

namespace {

// Opens help through HtmlHelpA, as a program does, and examines the window it returns: the page
// shown, the contents list, the messages for files and topics that cannot be opened, the owner,
// the reuse of a window and its end. The tests read either the built help file, whose path is
// fixed at compile time, or small files that chmwriter writes into m_dir. The helpers find the
// browser by its object name, then walk the blocks and fragments of its document to reach colours,
// pictures and links. Viewers stay open between calls, so cleanup() deletes them after each test.
const std::string kHelpFile = VELMO_HELP_FILE;

QTextBrowser* browserOf(QWidget* viewer)
{
    // Null both for a null viewer and for one without such a child, so a caller has to check
    // before using it if HtmlHelpA may have failed.
    return viewer ? viewer->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")) : nullptr;
}

QList<QWidget*> helpWindows()
{
    QList<QWidget*> found;
    // All widgets, not just the top-level ones, so that a viewer is found whatever its parent is.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == u"helpViewer")
            found.append(w);
    }
    return found;
}

// The character format at the first character of the block whose text is text.
QTextCharFormat formatOfBlock(QTextDocument* doc, const QString& text)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The whole text of the block has to match, and the first match wins.
        if (b.text() == text) {
            QTextCursor c(b);
            // A cursor's charFormat() is that of the character before it, so it has to step past
            // the first character.
            c.movePosition(QTextCursor::NextCharacter);
            return c.charFormat();
        }
    }
    // A default format carries none of the colours the callers expect, so a heading that is
    // missing or wrongly decoded fails their comparison.
    return {};
}

QImage firstImage(QTextDocument* doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            // The toolkit's own reading of a file gives a pixmap.
            const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
            if (v.userType() == QMetaType::QPixmap)
                return v.value<QPixmap>().toImage();
            return v.canConvert<QImage>() ? v.value<QImage>() : QImage::fromData(v.toByteArray());
        }
    }
    return {};
}

// Clicks, with the mouse, the first link whose target is href.
bool clickLink(QTextBrowser* browser, const QString& href)
{
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The target as the page writes it, such as "touches.htm", not the resolved
            // "/touches.htm" that source() gives.
            if (f.charFormat().anchorHref() != href)
                continue;
            QTextCursor c(browser->document());
            // One past the start of the link puts the caret just after its first character, so
            // that a point slightly to its left lies on the link.
            c.setPosition(f.position() + 1);
            browser->setTextCursor(c);
            // Scrolls first: cursorRect() is in viewport coordinates, and a click outside the
            // visible part would miss the link.
            browser->ensureCursorVisible();
            const QRect r = browser->cursorRect(c);
            const QPoint inside(r.left() - 2, r.center().y());
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, inside);
            // True says only that the click was sent; the callers check where it led.
            return true;
        }
    }
    return false;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_HelpViewer : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void mainTopic();
    void followsLinks();
    void failures_data();
    void failures();
    void hostilePages_data();
    void hostilePages();
    void withoutChmlib();
    void owner();
    void reuse();
    void oldPagesInFolders();
    void picturesScaleSmoothly();
    void doubleDensityPictures();
    void freedWhenTheApplicationQuits();

private:
    QTemporaryDir m_dir;
    QString m_fifo;
};

void tst_HelpViewer::cleanup()
{
    // Runs after each row of failures() too. Without it the next HtmlHelpA call could reuse a
    // window left open, and the window counts in reuse() and owner() would be wrong.
    qDeleteAll(helpWindows());
}

void tst_HelpViewer::mainTopic()
{
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(viewer);
    QVERIFY(viewer->isWindow());
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Aide de Calc Velmo"));
    QTextBrowser* browser = browserOf(viewer);
    QVERIFY(browser);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/index.htm")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("Aide de Calc Velmo"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Calc Velmo est une calculatrice de bureau")));

    // Colour of h1 in style.css: the style sheet came from the file.
    QCOMPARE(formatOfBlock(browser->document(), QStringLiteral("Calc Velmo")).foreground().color(),
             QColor(0x1d, 0x4e, 0x89));
    QCOMPARE(firstImage(browser->document()).size(), QSize(683, 345));

    auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("helpContents"));
    QVERIFY(contents && !contents->isHidden());
    // The heading, then its seven topics one level in.
    QCOMPARE(contents->count(), 8);
    QCOMPARE(contents->item(0)->text(), QStringLiteral("Calc Velmo"));
    QCOMPARE(contents->currentItem(), contents->item(0));
}

void tst_HelpViewer::followsLinks()
{
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = browserOf(viewer);
    QVERIFY(clickLink(browser, QStringLiteral("touches.htm")));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/touches.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Les touches de la calculatrice")));
    QVERIFY(browser->isBackwardAvailable());

    // The contents list follows the page and leads to another one.
    auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("helpContents"));
    QCOMPARE(contents->currentItem()->text(), QStringLiteral("Les touches de la calculatrice"));
    QListWidgetItem* errors = contents->item(5);
    QCOMPARE(errors->text(), QStringLiteral("Les messages d'erreur"));
    const QRect r = contents->visualItemRect(errors);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/erreurs.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Division par zéro en virgule flottante.")));
}

void tst_HelpViewer::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<HelpContext>("context");
    QTest::addColumn<QString>("message");

    const QString garbage = m_dir.filePath(QStringLiteral("abime.chm"));
    QFile f(garbage);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, '\x5A').prepend("ITSF"));
    f.close();

    const QString help = QString::fromStdString(kHelpFile);
    const QString missing = m_dir.filePath(QStringLiteral("absent/Orvane.chm"));

    // The built file with a window size of 0 in its compression settings:
    // chmlib divides by it as it opens the file.
    QFile built(help);
    QVERIFY(built.open(QIODevice::ReadOnly));
    std::string bytes = built.readAll().toStdString();
    const auto control = chmwriter::locate(bytes, "::DataSpace/Storage/MSCompressed/ControlData").data;
    QVERIFY(control != std::string::npos);
    chmwriter::set32(bytes, control + 0x10, 0);
    const QString windowZero = m_dir.filePath(QStringLiteral("fenetre-nulle.chm"));
    chmwriter::save(windowZero.toStdString(), bytes);

    // A named pipe with no writer, a folder and a device where the file should be.
    const QString pipe = m_dir.filePath(QStringLiteral("tube.chm"));
    QFile::remove(pipe);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_dir.filePath(QStringLiteral("dossier.chm"));
    QVERIFY(QDir().mkpath(folder));
    const QString notAFile = QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : ce chemin ne désigne pas un fichier ordinaire.");
    QTest::newRow("damaged compression settings") << windowZero << kMainHelpContext
        << QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : le fichier est endommagé").arg(windowZero);
    QTest::newRow("named pipe") << pipe << kMainHelpContext << notAFile.arg(pipe);
    QTest::newRow("folder") << folder << kMainHelpContext << notAFile.arg(folder);
    QTest::newRow("device") << QStringLiteral("/dev/null") << kMainHelpContext << notAFile.arg(QStringLiteral("/dev/null"));
    QTest::newRow("missing file") << missing << kMainHelpContext
                                  << QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : le fichier est introuvable.").arg(missing);
    QTest::newRow("damaged file") << garbage << kMainHelpContext
                                  << QStringLiteral("Impossible d'ouvrir le fichier d'aide « %1 » : le fichier est endommagé").arg(garbage);
    QTest::newRow("unmapped context") << help << HelpContext(1001)
                                      << QStringLiteral("La rubrique d'aide numéro 1001 n'existe pas dans le fichier");
    QTest::newRow("largest context") << help << HelpContext(0xFFFFFFFF)
                                     << QStringLiteral("La rubrique d'aide numéro 4294967295 n'existe pas dans le fichier");
}

void tst_HelpViewer::failures()
{
    QFETCH(QString, file);
    QFETCH(HelpContext, context);
    QFETCH(QString, message);
    QWidget* viewer = HtmlHelpA(nullptr, file.toStdString(), HH_HELP_CONTEXT, context, nullptr);
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Aide de Calc Velmo"));
    const QString shown = browserOf(viewer)->toPlainText();
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY(viewer->findChild<QListWidget*>(QStringLiteral("helpContents"))->isHidden());
}

// A page of the help file whose picture lies outside it, or that is too
// large to lay out at once. Nothing comes from the disk: a picture
// of /dev/zero would fill the memory, one of a FIFO hold the window in
// open(), a local picture show what the help file should not see.
void tst_HelpViewer::hostilePages_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("message"); // empty: the page is shown

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = m_dir.filePath(QStringLiteral("locale.png"));
    QVERIFY(red.save(picture));
    m_fifo = m_dir.filePath(QStringLiteral("tube.png"));
    QFile::remove(m_fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);

    const auto withImage = [](const QString& source) {
        return QStringLiteral("<html><body><h1>Titre</h1><p><img src=\"%1\"></p></body></html>").arg(source).toUtf8();
    };
    const QString tooLarge = QStringLiteral("La page « /page.htm » est trop grande pour être affichée");
    QTest::newRow("picture of /dev/zero") << withImage(QStringLiteral("file:///dev/zero")) << QString();
    QTest::newRow("picture of a FIFO") << withImage(QUrl::fromLocalFile(m_fifo).toString()) << QString();
    QTest::newRow("local picture, file URL") << withImage(QUrl::fromLocalFile(picture).toString()) << QString();
    // 30 MB, under the reader's bound for an object: the layout alone would take minutes.
    QByteArray large = "<html><body><h1>Titre</h1><p>";
    large += QByteArray(30 << 20, 'a') + "</p></body></html>";
    QTest::newRow("page of 30 MB") << large << tooLarge;
    // Beyond the reader's bound for an object: it is there, but too large.
    large.insert(large.indexOf("</p>"), QByteArray(10 << 20, 'a'));
    QTest::newRow("page of 40 MB") << large << tooLarge;
    QByteArray items = "<html><body><h1>Titre</h1><ul>";
    for (int i = 0; i < 3000; ++i)
        items += "<li>1\n";
    QTest::newRow("list of 3000 items") << items + "</ul></body></html>" << tooLarge;
}

void tst_HelpViewer::hostilePages()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, message);
    // A writer on the FIFO, so that a reader that opens it gets a picture
    // rather than waiting for ever; released at the end if none came.
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QByteArray png = pngOf(blue);
    std::thread writer([this, png] {
        const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            (void)!::write(fd, png.constData(), std::size_t(png.size()));
            ::close(fd);
        }
    });
    const auto release = qScopeGuard([&] {
        const int fd = ::open(QFile::encodeName(m_fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (fd >= 0)
            ::close(fd);
    });

    const QString file = m_dir.filePath(QStringLiteral("hostile.chm"));
    chmwriter::save(file.toStdString(), chmwriter::build({
                                            {"/#IVB", chmwriter::ivb({{9, 1}})},
                                            {"/#STRINGS", std::string("\0/page.htm\0", 11)},
                                            {"/page.htm", page.toStdString()},
                                        }));
    QWidget* viewer = HtmlHelpA(nullptr, file.toStdString(), HH_HELP_CONTEXT, 9, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = browserOf(viewer);
    QTextDocument* doc = browser->document();
    (void)doc->size(); // the whole page laid out, every resource asked for
    const QString shown = browser->toPlainText();
    if (!message.isEmpty()) {
        QVERIFY2(shown.contains(message), qPrintable(shown.left(500)));
        return;
    }
    QVERIFY2(shown.contains(QStringLiteral("Titre")), qPrintable(shown.left(500)));
    const QImage image = firstImage(doc);
    QVERIFY2(image.isNull(), qPrintable(QStringLiteral("a picture of %1 × %2 is shown").arg(image.width()).arg(image.height())));
}

// Run by tests/e2e/help_without_chmlib.sh where chmlib cannot be loaded.
void tst_HelpViewer::withoutChmlib()
{
    if (ChmFile(kHelpFile).failure() != ChmFile::Failure::NoLibrary)
        QSKIP("chmlib is there");
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    const QString shown = browserOf(viewer)->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("la bibliothèque qui lit les fichiers d'aide compilés (chmlib) est absente")),
             qPrintable(shown));
}

void tst_HelpViewer::owner()
{
    auto ownerWindow = std::make_unique<QWidget>();
    QWidget& owner = *ownerWindow;
    owner.resize(200, 100);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    QWidget* owned = HtmlHelpA(&owner, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(owned));
    QCOMPARE(owned->parentWidget(), &owner);
    QVERIFY(owned->isWindow());
    QCOMPARE(owned->windowHandle()->transientParent(), owner.windowHandle());

    // The same file asked for with no owner: the window is reused and loses its owner.
    QWidget* free = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QCOMPARE(free, owned);
    QVERIFY(QTest::qWaitForWindowExposed(free));
    QCOMPARE(free->parentWidget(), nullptr);
    QCOMPARE(free->windowHandle()->transientParent(), nullptr);
    QVERIFY(browserOf(free)->toPlainText().contains(QStringLiteral("Calc Velmo est une calculatrice")));

    // Owned again, it goes with its owner.
    QPointer<QWidget> again = HtmlHelpA(&owner, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QCOMPARE(again.data(), owned);
    QCOMPARE(again->parentWidget(), &owner);
    ownerWindow.reset();
    QVERIFY(again.isNull());
    QVERIFY(helpWindows().isEmpty());
}

void tst_HelpViewer::reuse()
{
    QWidget* first = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QTextBrowser* browser = browserOf(first);
    browser->setSource(QUrl(QStringLiteral("/clavier.htm")));

    const QFileInfo help(QString::fromStdString(kHelpFile));
    const std::string sameFile = (help.absolutePath() + QStringLiteral("/./") + help.fileName()).toStdString();
    QWidget* second = HtmlHelpA(nullptr, sameFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QCOMPARE(second, first);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/index.htm")));
    QCOMPARE(helpWindows().size(), 1);

    // A message, then the topic again, in the same window.
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1001, nullptr), first);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("n'existe pas")));
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr), first);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Calc Velmo est une calculatrice")));

    // Another file has its own window.
    const QString other = m_dir.filePath(QStringLiteral("Autre.chm"));
    QVERIFY(QFile::copy(QString::fromStdString(kHelpFile), other));
    QWidget* third = HtmlHelpA(nullptr, other.toStdString(), HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(third && third != first);
    QCOMPARE(helpWindows().size(), 2);
}

// Pages in folders, one in Windows-1252 and one in UTF-8 without a charset,
// with a style sheet and a picture found through "../".
void tst_HelpViewer::oldPagesInFolders()
{
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const std::string strings("\0/src/aide/pages/ancienne.htm\0", 30);
    const std::vector<chmwriter::Object> objects{
        {"/#IVB", chmwriter::ivb({{42, 1}})},
        {"/#STRINGS", strings},
        {"/pages/ancienne.htm",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"../commun/style.css\"></head>"
         "<body><h1>\xC9t\xE9 \x80</h1><p><img src=\"../images/point.png\"> "
         "<a href=\"suite.htm\">suite</a> <a href=\"absente.htm\">absente</a></p></body></html>"},
        {"/pages/suite.htm", "<html><body><p>D\xC3\xA9j\xC3\xA0 vu</p></body></html>"},
        {"/commun/style.css", "h1 { color: #00aa00; }"},
        {"/images/point.png", pngOf(dot).toStdString()},
    };
    const QString file = m_dir.filePath(QStringLiteral("ancienne.chm"));
    chmwriter::save(file.toStdString(), chmwriter::build(objects));

    QWidget* viewer = HtmlHelpA(nullptr, file.toStdString(), HH_HELP_CONTEXT, 42, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = browserOf(viewer);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/pages/ancienne.htm")));
    QCOMPARE(formatOfBlock(browser->document(), QStringLiteral("Été €")).foreground().color(), QColor(0, 0xaa, 0));
    QCOMPARE(firstImage(browser->document()).size(), QSize(3, 2));
    QVERIFY(viewer->findChild<QListWidget*>(QStringLiteral("helpContents"))->isHidden()); // no .hhc

    QVERIFY(clickLink(browser, QStringLiteral("absente.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("La page « /pages/absente.htm » est introuvable")));
    browser->backward();
    QVERIFY(clickLink(browser, QStringLiteral("suite.htm")));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("/pages/suite.htm")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Déjà vu")));
}

// A page that shows a 2 × 1 picture, black then white, at 40 × 20.
std::vector<chmwriter::Object> pictureFile(const QImage& picture, const QImage& twin = {})
{
    // As in the test above, the string's length counts its NULs, 1 + 9 + 1 = 11, and context 5 is
    // paired with offset 1, where "/page.htm" begins.
    std::vector<chmwriter::Object> objects{
        {"/#IVB", chmwriter::ivb({{5, 1}})},
        {"/#STRINGS", std::string("\0/page.htm\0", 11)},
        {"/page.htm", "<html><body><p><img src=\"pic.png\" width=\"40\" height=\"20\"></p></body></html>"},
        {"/pic.png", pngOf(picture).toStdString()},
    };
    // With the default null twin the file has no "@2x" picture at all.
    if (!twin.isNull())
        objects.push_back({"/pic@2x.png", pngOf(twin).toStdString()});
    return objects;
}

// Drawn 20 times its size, a picture of one black and one white pixel shows
// greys between them only when it is filtered.
void tst_HelpViewer::picturesScaleSmoothly()
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    const QString file = m_dir.filePath(QStringLiteral("image.chm"));
    chmwriter::save(file.toStdString(), chmwriter::build(pictureFile(picture)));
    QWidget* viewer = HtmlHelpA(nullptr, file.toStdString(), HH_HELP_CONTEXT, 5, nullptr);
    QTextDocument* doc = browserOf(viewer)->document();

    QImage drawn(doc->size().toSize(), QImage::Format_RGB32);
    drawn.fill(Qt::red);
    QPainter painter(&drawn);
    doc->drawContents(&painter);
    painter.end();
    int greys = 0, blacks = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb p = drawn.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) {
                blacks += qRed(p) == 0;
                greys += qRed(p) > 30 && qRed(p) < 225;
            }
        }
    }
    QVERIFY2(blacks > 100, "the picture is drawn");
    QVERIFY2(greys >= 20, "the picture is filtered as it is scaled");
}

// A picture's "@2x" twin stands in for it where the device pixel ratio is
// above 1, at the same size on the page; run with QT_SCALE_FACTOR=2 too.
void tst_HelpViewer::doubleDensityPictures()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage twin(6, 4, QImage::Format_RGB32);
    twin.fill(Qt::blue);
    const QString file = m_dir.filePath(QStringLiteral("double.chm"));
    chmwriter::save(file.toStdString(), chmwriter::build(pictureFile(picture, twin)));
    QWidget* viewer = HtmlHelpA(nullptr, file.toStdString(), HH_HELP_CONTEXT, 5, nullptr);
    QTextBrowser* browser = browserOf(viewer);
    const QImage shown = firstImage(browser->document());
    if (browser->devicePixelRatioF() > 1.0) {
        QCOMPARE(shown.size(), QSize(6, 4));
        QCOMPARE(shown.pixel(0, 0), QColor(Qt::blue).rgb());
        QCOMPARE(shown.deviceIndependentSize(), QSizeF(3, 2));
    } else {
        QCOMPARE(shown.size(), QSize(3, 2));
        QCOMPARE(shown.pixel(0, 0), QColor(Qt::red).rgb());
    }
}

// The viewer opened without an owner belongs to no window: the application
// frees it (and its reader) as it quits.
void tst_HelpViewer::freedWhenTheApplicationQuits()
{
    QPointer<QWidget> free = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(free);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    QVERIFY(free.isNull());
    QVERIFY(helpWindows().isEmpty());

    // Help opens again afterwards.
    QVERIFY(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr));
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"

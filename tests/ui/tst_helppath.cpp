// SPDX-License-Identifier: MIT
// The help viewer's path as the system's bytes (a folder named in Latin-1, a colon in a name),
// shown decoded in its messages, and its web links going through the web page opener.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <string>

#include "platform/help/helpviewer.h"
#include "support/fakeservices.h"

namespace {

namespace fs = std::filesystem;

const std::string kHelpFile = VELMO_HELP_FILE;

QTextBrowser* browserOf(QWidget* viewer)
{
    return viewer ? viewer->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")) : nullptr;
}

} // namespace

class tst_HelpPath : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup();
    // QTemporaryDir cannot remove names that are not in the locale's encoding.
    void cleanupTestCase() { fs::remove_all(QFile::encodeName(m_dir.path()).toStdString()); }
    void fileInAFolderOfAnyBytes_data();
    void fileInAFolderOfAnyBytes();
    void messageShowsThePathDecoded();
    void webLinksGoThroughTheOpener();

private:
    QTemporaryDir m_dir;
};

void tst_HelpPath::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"helpViewer")
            delete w;
    }
}

void tst_HelpPath::fileInAFolderOfAnyBytes_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("Latin-1 byte") << QByteArray("Donn\xE9""es");
    QTest::newRow("UTF-8") << QByteArray("Donn\xC3\xA9""es");
    QTest::newRow("colon and backslash") << QByteArray("calc:velmo\\aide");
    QTest::newRow("byte that no encoding maps") << QByteArray("\xFF\xFE");
}

// The help file copied into that folder opens at its topic.
void tst_HelpPath::fileInAFolderOfAnyBytes()
{
    QFETCH(QByteArray, folder);
    const fs::path dir = fs::path(QFile::encodeName(m_dir.path()).toStdString()) / folder.toStdString();
    fs::create_directories(dir);
    const fs::path file = dir / "Orvane.chm";
    fs::copy_file(kHelpFile, file);
    QWidget* viewer = HtmlHelpA(nullptr, file.string(), HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(viewer);
    const QString shown = browserOf(viewer)->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("Calc Velmo est une calculatrice")), qPrintable(shown));
}

// Bytes no encoding decodes are shown as the replacement character, in the message only.
void tst_HelpPath::messageShowsThePathDecoded()
{
    const std::string folder = QFile::encodeName(m_dir.path()).toStdString() + "/Donn\xE9" "es";
    fs::create_directories(folder);
    QWidget* viewer = HtmlHelpA(nullptr, folder + "/Absent.chm", HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(viewer);
    const QString want = QStringLiteral("« %1/Donn\uFFFDes/Absent.chm » : le fichier est introuvable.").arg(m_dir.path());
    const QString shown = browserOf(viewer)->toPlainText();
    QVERIFY2(shown.contains(want), qPrintable(shown));
}

void tst_HelpPath::webLinksGoThroughTheOpener()
{
    RecordingWebPages webPages;
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, &webPages);
    QTextBrowser* browser = browserOf(viewer);
    QVERIFY(browser);
    const QUrl page = browser->source();
    const QList<QUrl> web{QUrl(QStringLiteral("https://example.org/calcvelmo/")),
                          QUrl(QStringLiteral("mailto:aide@example.org"))};
    for (const QUrl& url : web)
        emit browser->anchorClicked(url);
    QCOMPARE(webPages.opened, web);
    QCOMPARE(browser->source(), page);

    // A page of the file opens in the viewer, not in the browser.
    emit browser->anchorClicked(QUrl(QStringLiteral("clavier.htm")));
    QCOMPARE(webPages.opened, web);
    QVERIFY(browser->source() != page);

    // The window, reused, takes the opener of the latest call; with none, web
    // links are not followed at all.
    RecordingWebPages later;
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, &later), viewer);
    emit browser->anchorClicked(web.front());
    QCOMPARE(later.opened, QList<QUrl>{web.front()});
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr), viewer);
    emit browser->anchorClicked(web.front());
    QCOMPARE(later.opened, QList<QUrl>{web.front()});
    QCOMPARE(webPages.opened, web);
}

QTEST_MAIN(tst_HelpPath)
#include "tst_helppath.moc"

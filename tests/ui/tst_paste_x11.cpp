// SPDX-License-Identifier: MIT
// "Coller" on the X server against clipboard owners that answer, answer slowly, refuse,
// never answer or die in the middle: the window goes on, and a paste that brings no text
// leaves the display as it was and says so.
#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <memory>

#include "engine/fpenv.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"
#include "ui/AlEdit.h"
#include "ui/CalculetteVelmo.h"
#include "ui_CalculetteVelmo.h"

class tst_Paste_X11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fpu::initialise(); }
    void init();
    void cleanup();
    void owners_data();
    void owners();
    void escapeGivesUp();

private:
    void startOwner(const QString& mode, const QString& text = {});
    void paste() { m_window->PopupCalculette()->actions().at(1)->trigger(); }
    QString display() const { return m_window->form().Ecran->wholeText(); }

    ScopedSeparators m_separators{',', ' '};
    RecordingBoxes m_boxes;
    FakeFigures m_figures;
    RecordingWebPages m_webPages;
    std::unique_ptr<TCalculetteMain> m_window;
    std::unique_ptr<QProcess> m_owner;
};

void tst_Paste_X11::init()
{
    m_boxes.shown.clear();
    m_window = std::make_unique<TCalculetteMain>(Services{m_boxes, m_figures, m_webPages});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char* digit : {"Button1", "Button2", "Button3", "Button4", "Button5"})
        m_window->findChild<QAbstractButton*>(QLatin1String(digit))->click();
    QCOMPARE(display(), QStringLiteral("12345"));
}

void tst_Paste_X11::cleanup()
{
    m_window.reset();
    if (m_owner) {
        m_owner->kill();
        m_owner->waitForFinished();
        m_owner.reset();
    }
}

// An owner of tests/support/clipboard_owner.py, once it holds the clipboard;
// "gone" leaves the clipboard without an owner.
void tst_Paste_X11::startOwner(const QString& mode, const QString& text)
{
    m_owner = std::make_unique<QProcess>();
    m_owner->start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(VELMO_CLIPBOARD_OWNER), mode == QLatin1String("gone") ? QStringLiteral("mute") : mode,
                    text});
    QVERIFY(m_owner->waitForReadyRead(10000));
    QCOMPARE(m_owner->readAll().trimmed(), QByteArray("ready"));
    if (mode == QLatin1String("gone")) {
        m_owner->kill();
        m_owner->waitForFinished();
    }
}

void tst_Paste_X11::owners_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the display afterwards
    QTest::addColumn<bool>("box");       // whether the paste says it failed

    const QString kept = QStringLiteral("12345");
    QTest::newRow("answers") << "text" << "2,5" << "2,5" << false;
    // The narrow and thin spaces of French texts arrive as the no-break space.
    QTest::newRow("narrow no-break space") << "text" << QStringLiteral("1\u202F234,5") << QStringLiteral("1\u00A0234,5")
                                           << false;
    QTest::newRow("thin space") << "text" << QStringLiteral("1\u2009234,5") << QStringLiteral("1\u00A0234,5") << false;
    // 16 pieces of 64 KB, 0.4 s apart: slow, but it keeps coming.
    QTest::newRow("slow incremental") << "slow-incr" << "7" << QString(1024 * 1024, QLatin1Char('7')) << false;
    // No owner: an empty clipboard, pasted as an empty text.
    QTest::newRow("no owner") << "gone" << "" << "0" << false;
    QTest::newRow("never answers") << "mute" << "" << kept << true;
    QTest::newRow("answers the targets only") << "targets" << "" << kept << true;
    QTest::newRow("dies after 320 KB") << "incr-dies" << "" << kept << true;
}

void tst_Paste_X11::owners()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, box);
    startOwner(mode, text);
    paste();
    QTRY_VERIFY2_WITH_TIMEOUT(box ? !m_boxes.shown.empty() : display() == shown, qPrintable(display().left(40)), 20000);
    QCOMPARE(display(), shown);
    QCOMPARE(m_boxes.shown.size(), box ? 1u : 0u);
    if (box) {
        QCOMPARE(m_boxes.shown[0].caption, std::string("Calc Velmo"));
        QVERIFY(m_boxes.shown[0].text.find("L'affichage est inchang\xE9.") != std::string::npos);
        // The calculator goes on with the number it had.
        m_window->findChild<QAbstractButton*>(QStringLiteral("AdditionButton"))->click();
        m_window->findChild<QAbstractButton*>(QStringLiteral("Button5"))->click();
        m_window->findChild<QAbstractButton*>(QStringLiteral("ResultatButton"))->click();
        QCOMPARE(display(), QStringLiteral("12350"));
    }
}

// Escape while an owner keeps silent gives the paste up at once.
void tst_Paste_X11::escapeGivesUp()
{
    startOwner(QStringLiteral("mute"));
    paste();
    QTest::qWait(300);
    QVERIFY(m_boxes.shown.empty());
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QCOMPARE(m_boxes.shown.size(), 1u);
    QCOMPARE(m_boxes.shown[0].text, std::string("Collage abandonn\xE9. L'affichage est inchang\xE9."));
    QCOMPARE(display(), QStringLiteral("12345"));
    // A paste after it reads again.
    m_owner->kill();
    m_owner->waitForFinished();
    startOwner(QStringLiteral("text"), QStringLiteral("42"));
    paste();
    QTRY_COMPARE(display(), QStringLiteral("42"));
}

QTEST_MAIN(tst_Paste_X11)
#include "tst_paste_x11.moc"

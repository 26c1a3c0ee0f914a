// SPDX-License-Identifier: MIT
// "Coller" on the X server against clipboard owners that answer, answer slowly, refuse,
// never answer, die in the middle, answer badly or send without end: the window goes on,
// and a paste that brings no text leaves the display as it was and says why.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <memory>

#include "engine/fpenv.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"
#include "ui/AlignEdit.h"
#include "ui/CalculetteMain.h"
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
    void staleAnswerDropped();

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
    QTest::addColumn<QString>("shown");   // the display afterwards
    QTest::addColumn<QByteArray>("box");  // part of the box's text (Windows-1252); none when empty

    const QString kept = QStringLiteral("12345");
    const QByteArray failed("n'a pas pu \xEAtre lu");
    const QByteArray none;
    QTest::newRow("answers") << "text" << "2,5" << "2,5" << none;
    // The narrow and thin spaces of French texts arrive as the no-break space.
    QTest::newRow("narrow no-break space") << "text" << QStringLiteral("1\u202F234,5") << QStringLiteral("1\u00A0234,5")
                                           << none;
    QTest::newRow("thin space") << "text" << QStringLiteral("1\u2009234,5") << QStringLiteral("1\u00A0234,5") << none;
    // 16 pieces of 64 KB, 0.4 s apart: slow, but it keeps coming.
    QTest::newRow("slow incremental") << "slow-incr" << "7" << QString(1024 * 1024, QLatin1Char('7')) << none;
    // The text in a property of another name than the one asked for, which the notification names.
    QTest::newRow("answers under another name") << "other-name" << "2,5" << "2,5" << none;
    // No owner: an empty clipboard, pasted as an empty text.
    QTest::newRow("no owner") << "gone" << "" << "0" << none;
    QTest::newRow("never answers") << "mute" << "" << kept << failed;
    // Its window keeps changing, which tells the reader nothing about the text.
    QTest::newRow("never answers, but its window moves") << "noisy" << "" << kept << failed;
    QTest::newRow("answers the targets only") << "targets" << "" << kept << failed;
    QTest::newRow("dies after 320 KB") << "incr-dies" << "" << kept << failed;
    // A notification naming a property that holds nothing: no text came, not an empty one.
    QTest::newRow("names a property it deleted") << "deleted" << "15" << kept << failed;
    QTest::newRow("names a property of another window") << "other-window" << "15" << kept << failed;
    QTest::newRow("names a property it never set") << "unset-name" << "15" << kept << failed;
    // Answers that are no text of 8-bit units.
    QTest::newRow("answers atoms") << "atom" << "" << kept << failed;
    QTest::newRow("answers integers") << "integer" << "" << kept << failed;
    QTest::newRow("answers in 16-bit units") << "format16" << "15" << kept << failed;
    // An incremental transfer that never ends is stopped at the paste's bound.
    QTest::newRow("sends without end") << "endless-incr" << "7" << kept << QByteArray("trop long");
}

void tst_Paste_X11::owners()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QByteArray, box);
    startOwner(mode, text);
    paste();
    QTRY_VERIFY2_WITH_TIMEOUT(!box.isEmpty() ? !m_boxes.shown.empty() : display() == shown,
                              qPrintable(QStringLiteral("display %1, %2 boxes").arg(display().left(40)).arg(m_boxes.shown.size())),
                              30000);
    QCOMPARE(display(), shown);
    QCOMPARE(m_boxes.shown.size(), box.isEmpty() ? 0u : 1u);
    if (!box.isEmpty()) {
        QCOMPARE(m_boxes.shown[0].caption, std::string("Calc Velmo"));
        QVERIFY2(m_boxes.shown[0].text.find(box.toStdString()) != std::string::npos, m_boxes.shown[0].text.c_str());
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

// An answer that arrives for a read already given up is not taken for the next read's,
// though the next read's state may lie where the old one's did.
void tst_Paste_X11::staleAnswerDropped()
{
    startOwner(QStringLiteral("text"), QStringLiteral("111"));
    paste();
    // The reader's answer is posted while no event is handled (the owner answers at once).
    // Nothing tells when it has been posted without handling it: a generous pause, and an
    // answer later than it makes the test pass without proving anything, never fail.
    QThread::msleep(1000);
    // The owner goes; Escape, sent straight to the window, gives the read up before its
    // answer is handled, and the next read (of a clipboard without owner) starts at once.
    m_owner->kill();
    m_owner->waitForFinished();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->windowHandle(), &escape);
    paste();
    QCOMPARE(m_boxes.shown.size(), 1u);
    QTRY_COMPARE(display(), QStringLiteral("0"));
    QCOMPARE(m_boxes.shown.size(), 1u);
}

QTEST_MAIN(tst_Paste_X11)
#include "tst_paste_x11.moc"

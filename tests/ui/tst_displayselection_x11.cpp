// SPDX-License-Identifier: MIT
// What the display shows selected is what another program reads, whole, from the real X
// clipboard and primary selection, for texts shorter and longer than the part laid out.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <memory>

#include "engine/fpenv.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"
#include "ui/AlignEdit.h"
#include "ui/CalculetteMain.h"
#include "ui_CalculetteVelmo.h"

// Runs thirty rows, five lengths by six ways of selecting and copying, against one calculator
// window shared by the whole run. Each row sends a digit string into the display by way of the
// clipboard, selects and copies it as the row says, then has an xclip process read the selection
// back and compares the bytes. The window must be active before the first row, since the gestures
// are simulated input, and each row clears what the previous one left in the display's selection
// and on the clipboard.
class tst_DisplaySelection_X11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_window.reset(); }
    void copied_data();
    void copied();

private:
    // What xclip, another X client, reads from the selection.
    QByteArray readByXclip(const char* selection);

    ScopedSeparators m_separators{',', ' '};
    RecordingBoxes m_boxes;
    FakeFigures m_figures;
    RecordingWebPages m_webPages;
    // Declared after the services it is given, so that it is destroyed before them.
    std::unique_ptr<TCalculetteMain> m_window;
};

void tst_DisplaySelection_X11::initTestCase()
{
    fpu::initialise();
    m_window = std::make_unique<TCalculetteMain>(Services{m_boxes, m_figures, m_webPages});
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QByteArray tst_DisplaySelection_X11::readByXclip(const char* selection)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QLatin1String(selection), QStringLiteral("-o")});
    // Without xclip the returned text is 8 bytes long, shorter than the shortest row's 4000, so
    // the size check in copied() fails.
    if (!xclip.waitForStarted())
        return "no xclip";
    // This process serves the selection: its event loop must run meanwhile.
    QByteArray out;
    QDeadlineTimer deadline(30000);
    // Each pass handles events for at most about 20 ms, then collects what has arrived. After 30
    // seconds the loop gives up and the partial output fails the comparison.
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        out += xclip.readAllStandardOutput();
    }
    // Output that arrived between the last read and the end of the process is still buffered here.
    out += xclip.readAllStandardOutput();
    return out;
}

void tst_DisplaySelection_X11::copied_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("gesture");
    // Shorter than the laid-out part, just longer, longer, and far longer.
    for (int length : {4000, 4097, 5000, 10000, 5 * 1024 * 1024}) {
        // These strings name the rows and also choose the branch in copied(). The menu gesture has
        // no test of its own there: a string that matches no branch takes the menu path.
        for (const char* gesture : {"End Shift+Home Ctrl+C", "Home Shift+End Ctrl+C", "double click, primary",
                                    "Ctrl+A, primary", "Ctrl+A Ctrl+C", "menu Select All, menu Copy"})
            QTest::addRow("%d %s", length, gesture) << length << QString::fromLatin1(gesture);
    }
}

void tst_DisplaySelection_X11::copied()
{
    QFETCH(int, length);
    QFETCH(QString, gesture);
    // «1», then 7…7, then «9»: both ends tell whether they were copied.
    const QByteArray digits = "1" + QByteArray(length - 2, '7') + "9";
    QGuiApplication::clipboard()->setText(QString::fromLatin1(digits));
    // Brings the digits from the clipboard into the display; the next check makes sure that none
    // were lost on the way.
    m_window->PopupCalculette()->actions().at(1)->trigger();
    TAlignEdit* ecran = m_window->form().Ecran;
    QCOMPARE(ecran->wholeText().size(), length);
    ecran->setFocus();
    ecran->setWholeCursorPosition(length);  // the same text again leaves the last row's selection
    // The setup left the same digits on the clipboard, so without this a gesture that copied
    // nothing would still pass.
    QGuiApplication::clipboard()->clear();

    const char* selection = "clipboard";
    // Selects from the end back to the start; the next branch selects forwards, so the cursor
    // finishes at the opposite end.
    if (gesture == QLatin1String("End Shift+Home Ctrl+C")) {
        QTest::keyClick(ecran, Qt::Key_End);
        QTest::keyClick(ecran, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(ecran, Qt::Key_C, Qt::ControlModifier);
    } else if (gesture == QLatin1String("Home Shift+End Ctrl+C")) {
        QTest::keyClick(ecran, Qt::Key_Home);
        QTest::keyClick(ecran, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(ecran, Qt::Key_C, Qt::ControlModifier);
    } else if (gesture == QLatin1String("double click, primary")) {
        // No copy command follows here or after the other primary gesture: selecting alone must
        // offer the text.
        QTest::mouseDClick(ecran, Qt::LeftButton, {}, ecran->rect().center());
        selection = "primary";
    } else if (gesture == QLatin1String("Ctrl+A, primary")) {
        QTest::keyClick(ecran, Qt::Key_A, Qt::ControlModifier);
        selection = "primary";
    } else if (gesture == QLatin1String("Ctrl+A Ctrl+C")) {
        QTest::keyClick(ecran, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ecran, Qt::Key_C, Qt::ControlModifier);
    } else {
        // The display's own edit menu, opened once for each command.
        for (const char* name : {"select-all", "edit-copy"}) {
            const QPoint centre = ecran->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, centre, ecran->mapToGlobal(centre));
            QApplication::sendEvent(ecran, &event);
            QMenu* menu = nullptr;
            // Retried because the popup may not be up yet when the event returns.
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QLatin1String(name)) {
                    QVERIFY(action->isEnabled());
                    action->trigger();
                }
            }
            // Closed so that the second pass finds its own new menu as the active popup.
            menu->close();
        }
    }
    const QByteArray read = readByXclip(selection);
    // Sizes go first so that a truncated copy reports its length; the contents are then compared
    // without printing up to 5 MB.
    QCOMPARE(read.size(), digits.size());
    QVERIFY(read == digits);
}

QTEST_MAIN(tst_DisplaySelection_X11)
#include "tst_displayselection_x11.moc"

// SPDX-License-Identifier: MIT
// The real message box behind the service: plain text, icon, caption, one OK button,
// owner and modality, and a box that fits the screen whatever the text.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <new>

#include "platform/messagebox.h"

// Exercises the message box service in two ways: by opening real modal boxes and by calling the
// text shortening function messageBoxText directly. Each box test first queues a callback through
// whileOpen and then calls show, which blocks until the box closes; the callback runs inside that
// nested loop, checks the box and presses Enter. A local flag proves afterwards that the check
// took place. All tests run with a fresh, active owner window, made before and deleted after each
// data row.
class tst_MessageBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shows_data();
    void shows();
    void hugeTextFitsTheScreen();
    void failureInsideItsLoop();
    void manyLinesFitTheScreen_data();
    void manyLinesFitTheScreen();
    void shownText_data();
    void shownText();
    void longTextKeepsStartAndEnd();
    void rowsKeptFromBothEnds_data();
    void rowsKeptFromBothEnds();

private:
    // Runs inspect on the box once it is open, then closes it with Enter.
    void whileOpen(std::function<void(QMessageBox*)> inspect);

    // Replaced before each row and deleted after it, so no pointer to it may be kept from one row
    // to the next.
    QWidget* m_owner = nullptr;
};

void tst_MessageBox::init()
{
    m_owner = new QWidget;
    m_owner->resize(300, 200);
    m_owner->show();
    m_owner->activateWindow();
    // The service is given no owner, so the window must already be active when a box opens;
    // shows() then expects it as the box's parent.
    QVERIFY(QTest::qWaitForWindowActive(m_owner));
}

void tst_MessageBox::cleanup() { delete m_owner; }

// Must be called before show, which blocks: the zero timer fires only once the box's own loop
// runs. The callback is copied into the timer, but what it captured by reference has to outlive
// show.
void tst_MessageBox::whileOpen(std::function<void(QMessageBox*)> inspect)
{
    QTimer::singleShot(0, this, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed check returns from the enclosing lambda only. Here that skips the Enter key,
        // whereas one failing within inspect still lets the box be closed.
        QVERIFY(box);
        inspect(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

void tst_MessageBox::shows_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("markup stays text") << QByteArray("'<b>1</b>' n'est pas") << QByteArray("Calc Velmo") << false
                                       << "'<b>1</b>' n'est pas" << "Calc Velmo";
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the next letter is an e. The single byte E9 must come out as U+00E9.
    QTest::newRow("accents") << QByteArray("Entr\xE9" "e de la fonction incorrecte") << QByteArray("Calculette")
                             << true << "Entr\u00e9e de la fonction incorrecte" << "Calculette";
}

void tst_MessageBox::shows()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, caption);
    QFETCH(bool, warning);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    bool inspected = false;
    whileOpen([&](QMessageBox* box) {
        inspected = true;
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->icon(), warning ? QMessageBox::Warning : QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().at(0)), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->parentWidget(), m_owner);
    });
    QtMessageBoxService service;
    service.show(text.toStdString(), caption.toStdString(), warning ? MessageIcon::Warning : MessageIcon::Error);
    // Catches a show that returned without the callback having reached the box, in which case none
    // of the comparisons above would have run.
    QVERIFY(inspected);
    // Activation returns to the owner through the window system after the box has closed, hence
    // the retries.
    QTRY_COMPARE(QApplication::activeWindow(), m_owner);
}

void tst_MessageBox::hugeTextFitsTheScreen()
{
    const std::string pasted(1 << 20, '9');
    bool inspected = false;
    whileOpen([&](QMessageBox* box) {
        inspected = true;
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY(box->width() <= screen.width());
        QVERIFY(box->height() <= screen.height());
        QVERIFY(box->text().endsWith(QStringLiteral("n'est pas une valeur en virgule flottante correcte.")));
    });
    QtMessageBoxService().show("'" + pasted + "' n'est pas une valeur en virgule flottante correcte.", "Calc Velmo",
                               MessageIcon::Error);
    QVERIFY(inspected);
}

// An exception that leaves a handler run inside the box's loop (memory running out in the
// toolkit's own handlers, say) ends the box: nothing leaves show, the box goes without
// harm, and the next box opens and closes as usual.
void tst_MessageBox::failureInsideItsLoop()
{
    // Used in place of whileOpen, so nobody presses Enter: show can return here only because the
    // exception ended the box.
    QTimer::singleShot(0, this, [] { throw std::bad_alloc(); });
    QtMessageBoxService().show("Division par z\xE9ro.", "Calc Velmo", MessageIcon::Error);
    QVERIFY(!QApplication::activeModalWidget());
    bool inspected = false;
    whileOpen([&](QMessageBox*) { inspected = true; });
    QtMessageBoxService().show("Division par z\xE9ro.", "Calc Velmo", MessageIcon::Error);
    QVERIFY(inspected);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_MessageBox::manyLinesFitTheScreen_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("1500 lines of 1") << QString(QStringLiteral("1\r\n")).repeated(1500);
    QTest::newRow("1500 bare line feeds") << QString(QStringLiteral("2\n")).repeated(1500);
    QTest::newRow("40 lines of 500 words") << QString(QString(QStringLiteral("12 ")).repeated(500) + QLatin1Char('\n')).repeated(40);
    // One unbroken run with no blank to wrap at, in a wide letter, which strains the width where
    // the other rows strain the height.
    QTest::newRow("W by the thousand") << QString(100000, QLatin1Char('W'));
}

void tst_MessageBox::manyLinesFitTheScreen()
{
    QFETCH(QString, pasted);
    bool inspected = false;
    whileOpen([&](QMessageBox* box) {
        inspected = true;
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(box->frameGeometry().height() <= screen.height(), qPrintable(QString::number(box->height())));
        QVERIFY(box->frameGeometry().width() <= screen.width());
        // Size alone is not enough: the frame, title bar included, must also lie wholly within the
        // available area.
        QVERIFY(screen.contains(box->frameGeometry()));
        QVERIFY(box->text().endsWith(QStringLiteral("' n'est pas une valeur en virgule flottante correcte.")));
        // The start is compared after line break conversion: for "1\r\n" the first two characters
        // "1\r" become "1\n", so the box must begin with '1 and a single line feed.
        QVERIFY(box->text().startsWith(QLatin1Char('\'') + pasted.left(2).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        QVERIFY(box->text().contains(QStringLiteral(" \u2026 ")));
    });
    // toStdString yields UTF-8 while the service reads single-byte text; the two agree here
    // because every pasted row is ASCII.
    const std::string text = "'" + pasted.toStdString() + "' n'est pas une valeur en virgule flottante correcte.";
    QtMessageBoxService().show(text, "Calc Velmo", MessageIcon::Error);
    // Enter closed it: show returned.
    QVERIFY(inspected);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_MessageBox::shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "Division par z\u00e9ro." << "Division par z\u00e9ro.";
    // A run may reach 60 characters; the 61st is preceded by a zero-width space, which gives the
    // label a place to wrap without a visible mark.
    QTest::newRow("long run broken") << QString(61, QLatin1Char('1'))
                                     << QString(60, QLatin1Char('1')) + QChar(0x200B) + QLatin1Char('1');
    // 121 characters in all, yet nothing is inserted, since the blank starts the count again and
    // neither run exceeds 60.
    QTest::newRow("blanks reset the run") << QString(60, QLatin1Char('1')) + QLatin1Char(' ') + QString(60, QLatin1Char('2'))
                                          << QString(60, QLatin1Char('1')) + QLatin1Char(' ') + QString(60, QLatin1Char('2'));
}

void tst_MessageBox::shownText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(messageBoxText(text), shown);
}

void tst_MessageBox::longTextKeepsStartAndEnd()
{
    const QString huge = QStringLiteral("'") + QString(100000, QLatin1Char('7')) + QStringLiteral("' fin");
    const QString cut = messageBoxText(huge);
    // The input has 100006 characters, so nearly all of the middle has to go, while the opening
    // quote and the closing words survive.
    QVERIFY(cut.size() < 2600);
    QVERIFY(cut.startsWith(QStringLiteral("'777")));
    QVERIFY(cut.endsWith(QStringLiteral("' fin")));
    QVERIFY(cut.contains(QChar(0x2026)));
}

void tst_MessageBox::rowsKeptFromBothEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    const QString lines = QStringLiteral("a\nb\nc\nd\ne\nf");
    QTest::newRow("as many lines as rows") << lines << 6 << lines;
    // Of 3 rows, 2 go to the start and 1 to the end: a, b and f stay. The ellipsis stands on a
    // line of its own and is not counted, so four lines result.
    QTest::newRow("two thirds first, a third last") << lines << 3 << "a\nb\n \u2026 \nf";
    // Four lines, of which c is dropped. Were CR and LF counted apart, the blank lines between
    // would use up the rows.
    QTest::newRow("CR LF is one break") << "a\r\nb\r\nc\r\nd" << 3 << "a\nb\n \u2026 \nd";
    // Both lines fit, so nothing is cut, but the CR is still turned into a line feed.
    QTest::newRow("lone CR breaks too") << "a\rb" << 2 << "a\nb";
    // At 60 characters a row, 150 make three rows. With 2 allowed, one is kept at each end and 30
    // characters are dropped; the cut falls inside a line, so the ellipsis gets blanks but no line
    // breaks.
    QTest::newRow("a long line counts its rows")
        << QString(150, QLatin1Char('x')) << 2 << QString(60, QLatin1Char('x')) + " \u2026 " + QString(60, QLatin1Char('x'));
}

void tst_MessageBox::rowsKeptFromBothEnds()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, shown);
    QCOMPARE(messageBoxText(text, rows), shown);
}

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"

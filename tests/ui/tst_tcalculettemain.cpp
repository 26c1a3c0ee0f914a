// SPDX-License-Identifier: MIT
// The main window: its controls, key map, decimals group, popup menu, boxes, F1 and the about box.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <utility>

#include "engine/fpenv.h"
#include "engine/separators.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"
#include "ui/AlignEdit.h"
#include "ui/CalculetteMain.h"
#include "ui/CoolForm.h"
#include "ui/guard.h"
#include "ui/helprouting.h"
#include "ui_CalculetteVelmo.h"

using KeyList = QList<int>;  // Qt::Key values or Latin-1 characters

class tst_TCalculetteMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void formAndApplicationKeepTheirFonts();
    void onlyTheDisplayTakesFocus();
    void accessibleNames();
    void displaySettings();
    void sunkenDisplayBorder();
    void placedCentredOnTheDesktop();

    void keys_data();
    void keys();
    void chords_data();
    void chords();
    void clicks_data();
    void clicks();
    void decimalsGroup();
    void doubleClickCountsTwice();
    void pressReleasedOutsideDoesNothing();

    void popupMenuOnBareSkin();
    void noMenuOnButtonsAndLabel();
    void copyAndPasteTheWholeText();
    void pasteEndsAtNul();
    void longTextNavigation();
    void eachChangeShownOnce_data();
    void eachChangeShownOnce();

    void errorBoxes_data();
    void errorBoxes();
    void outOfMemoryInAHandler();
    void helpRouting();
    void helpHandler();
    void helpViewerOwners();
    void aboutBoxPerClick();
    void fermerCloses();

private:
    // Looks a button up by object name at any depth. A wrong name ends the whole run through
    // qFatal, so callers can use the pointer without testing it.
    QAbstractButton* button(const char* name) const
    {
        auto* b = m_window->findChild<QAbstractButton*>(QLatin1String(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    // Reads wholeText() and not text(), because the line edit itself may hold just a part of a
    // very long text, as longTextNavigation() shows.
    QString display() const { return m_window->form().Ecran->wholeText(); }
    void type(const KeyList& keys);

    // In force before m_window is built and until after it is gone, as members are built in this
    // order and destroyed in reverse. For the same reason the services below outlive the window
    // that uses them.
    ScopedSeparators m_separators{',', ' '};
    RecordingBoxes m_boxes;
    FakeFigures m_figures;
    RecordingWebPages m_webPages;
    std::unique_ptr<TCalculetteMain> m_window;
    // Taken before the first window exists, so a later comparison shows whether building a window
    // changed the application's font.
    QFont m_applicationFont;
};

void tst_TCalculetteMain::initTestCase()
{
    fpu::initialise();
    m_applicationFont = QApplication::font();
}

void tst_TCalculetteMain::init()
{
    // The fixture object serves all the tests, so boxes recorded by an earlier one must go:
    // several tests check that exactly one box, or none, was shown. m_webPages is not reset here,
    // which is why helpViewerOwners() counts from where it starts.
    m_boxes.shown.clear();
    m_window = std::make_unique<TCalculetteMain>(Services{m_boxes, m_figures, m_webPages});
    m_window->show();
    m_window->activateWindow();
    // Qt hands keys sent to a window to its focus widget, and there is no focus widget until the
    // window is active. Typing any earlier could lose keys. If the wait fails, the test is not
    // run.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_TCalculetteMain::cleanup() { m_window.reset(); }

// Sends the keys to the window and not to the display, so they pass through Qt's own focus and
// shortcut handling as real ones do.
void tst_TCalculetteMain::type(const KeyList& keys)
{
    for (int key : keys) {
        // Qt's values for keys without a character begin at 0x01000000 (Return is 0x01000004), so
        // anything under 0x100 is taken as a character. That keeps the case: 'X' is 0x58 and 'x'
        // is 0x78, and the calculator treats them differently.
        if (key < 0x100)
            QTest::keyClick(m_window->windowHandle(), static_cast<char>(key));
        else
            QTest::keyClick(m_window->windowHandle(), static_cast<Qt::Key>(key));
    }
}

// The caption is the text of a button, label or line edit; a button that shows a picture has an
// empty one. A pixel size of 0 leaves the font unchecked.
void tst_TCalculetteMain::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    // Digits and the wide keys.
    QTest::newRow("Button1") << "Button1" << QRect(307, 250, 30, 30) << "1" << 11;
    QTest::newRow("Button6") << "Button6" << QRect(211, 186, 30, 30) << "6" << 11;
    QTest::newRow("Button0") << "Button0" << QRect(243, 250, 62, 30) << "0" << 11;
    QTest::newRow("VirguleButton") << "VirguleButton" << QRect(211, 250, 30, 30) << "." << 21;
    QTest::newRow("NombrePhiButton") << "NombrePhiButton" << QRect(290, 282, 47, 30) << "Phi" << 13;
    QTest::newRow("AboutButton") << "AboutButton" << QRect(254, 344, 145, 23) << "A propos de..." << 11;
    QTest::newRow("FermerButton") << "FermerButton" << QRect(401, 344, 145, 23) << "Fermer" << 11;
    QTest::newRow("RetourArriereButton") << "RetourArriereButton" << QRect(391, 186, 46, 30) << "" << 16;
    QTest::newRow("AdditionButton") << "AdditionButton" << QRect(343, 250, 62, 30) << "" << 16;
    QTest::newRow("PuissanceCubeButton") << "PuissanceCubeButton" << QRect(407, 282, 30, 30) << "" << 13;
    QTest::newRow("ResultatButton") << "ResultatButton" << QRect(211, 314, 226, 27) << "=" << 21;
    QTest::newRow("ButtonToutesDecimales") << "ButtonToutesDecimales" << QRect(128, 317, 23, 22) << "..." << 11;
    QTest::newRow("LabelDecimales") << "LabelDecimales" << QRect(138, 302, 47, 13) << "D\u00e9cimales" << 11;
    QTest::newRow("Ecran") << "Ecran" << QRect(210, 155, 226, 27) << "0" << 16;
    // The skin is no button, label or line edit, so its caption column is not compared; its row
    // checks the geometry alone, plus what controls() checks of the window each time.
    QTest::newRow("CoolForm1") << "CoolForm1" << QRect(0, 0, 648, 400) << "" << 0;
}

void tst_TCalculetteMain::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, pixelSize);
    QWidget* w = m_window->findChild<QWidget*>(name);
    QVERIFY(w);
    if (qobject_cast<QLabel*>(w))  // sized to its text
        QCOMPARE(w->pos(), geometry.topLeft());
    else
        QCOMPARE(w->geometry(), geometry);
    // Each kind of control has its own text(), with no common base that declares it, hence the
    // casts. The display is reached as a plain QLineEdit.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(b->text(), caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        QCOMPARE(e->text(), caption);
    if (pixelSize)
        QCOMPARE(w->font().pixelSize(), pixelSize);
    QCOMPARE(m_window->size(), QSize(648, 400));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Calc Velmo"));
}

// The controls are made in the display's font; afterwards the form has its own font again, the
// application its own, and each control the font the form gives it, bold or not.
void tst_TCalculetteMain::formAndApplicationKeepTheirFonts()
{
    QCOMPARE(m_window->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(m_window->font().pixelSize(), 11);
    QCOMPARE(QApplication::font(), m_applicationFont);
    // The first element gives the list its type, std::pair<const char*, bool>; the bare braces
    // after it convert to that. Removing or reordering the first entry means spelling the type out
    // on the new first one.
    for (const auto& [name, bold] : {std::pair{"Button1", true}, {"VirguleButton", false}, {"Ecran", false},
                                     {"LabelDecimales", false}, {"NombrePiButton", false}}) {
        QWidget* w = m_window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(w);
        QCOMPARE(w->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w->font().bold(), bold);
    }
}

// Buttons that took the focus on a click would draw the next keys away from the display. The popup
// menu is also a child widget and is left out, since a menu has a focus policy of its own.
void tst_TCalculetteMain::onlyTheDisplayTakesFocus()
{
    const auto widgets = m_window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w == m_window->form().Ecran)
            QVERIFY(w->focusPolicy() != Qt::NoFocus);
        else if (!qobject_cast<QMenu*>(w))
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(QApplication::focusWidget(), m_window->form().Ecran);
    QVERIFY(!m_window->form().Ecran->hasSelectedText());
    // Pins the number of tool buttons, so adding or removing one must be matched here.
    QCOMPARE(m_window->findChildren<QToolButton*>().size(), 31);
    QVERIFY(button("NombrePhiButton")->toolTip() == QStringLiteral("Nombre d'or"));
}

// Every control says what it does, in French; a picture button shows the
// same words as its tool tip.
void tst_TCalculetteMain::accessibleNames()
{
    // Collects the names seen so far, so that two controls with the same spoken name fail at the
    // second one.
    QSet<QString> names;
    QList<QWidget*> controls;
    for (QToolButton* b : m_window->findChildren<QToolButton*>())
        controls.append(b);
    controls.append(m_window->form().Ecran);
    for (QWidget* w : controls) {
        const QString name = w->accessibleName();
        QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        // Applies to picture buttons, whose text is empty. For the display the cast gives null and
        // the check is skipped.
        if (auto* b = qobject_cast<QToolButton*>(w); b && b->text().isEmpty())
            QCOMPARE(b->toolTip(), name);
    }
    QCOMPARE(button("RacineCarreeButton")->accessibleName(), QStringLiteral("Racine carr\u00e9e"));
    QCOMPARE(button("ButtonLimiterADeuxDecimales")->accessibleName(), QStringLiteral("2 d\u00e9cimales"));
    QCOMPARE(m_window->form().Ecran->accessibleName(), QStringLiteral("Affichage"));
}

void tst_TCalculetteMain::displaySettings()
{
    TAlignEdit* ecran = m_window->form().Ecran;
    QVERIFY(ecran->isReadOnly());
    QCOMPARE(ecran->alignmentSetting(), TAlignEdit::taRightJustify);
    // Tested with & and not with equality, because alignment() can hold a vertical flag beside the
    // horizontal one.
    QVERIFY(ecran->alignment() & Qt::AlignRight);
    ecran->setAlignmentSetting(TAlignEdit::taCenter);
    QVERIFY(ecran->alignment() & Qt::AlignHCenter);
    ecran->setAlignmentSetting(TAlignEdit::taLeftJustify);
    QVERIFY(ecran->alignment() & Qt::AlignLeft);
    ecran->setAlignmentSetting(TAlignEdit::taRightJustify);
    // Typing on the display does not edit it.
    type({'A', 'b'});
    QCOMPARE(display(), QStringLiteral("0"));
}

// The Windows edit control's sunken border: dark above and left, light below
// and right, two pixels each.
void tst_TCalculetteMain::sunkenDisplayBorder()
{
    TAlignEdit* ecran = m_window->form().Ecran;
    const QImage image = ecran->grab().toImage();
    const QPalette& p = ecran->palette();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // The samples sit five pixels along each edge, clear of the corners where two colours meet.
    // They take the outer line on the left and right, and the inner one at the top (row 1) and
    // bottom. For a grab of 226 x 27, right is 225 and the inner bottom row is 25.
    QCOMPARE(image.pixel(0, 5), p.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixel(5, 1), p.color(QPalette::Shadow).rgb());
    QCOMPARE(image.pixel(right, 5), p.color(QPalette::Light).rgb());
    QCOMPARE(image.pixel(5, bottom - 1), p.color(QPalette::Midlight).rgb());
}

// Placed once as it is first shown: centred on the virtual desktop.
void tst_TCalculetteMain::placedCentredOnTheDesktop()
{
    // The virtual size spans all the screens of the desktop. With 800 x 800 the window goes to
    // (76, 200); with a width of 640 the sum gives -4 and is held at 0, so the left edge stays
    // reachable. The frame geometry equals the plain size because the window has no frame.
    const QSize desktop = m_window->screen()->virtualSize();
    QCOMPARE(m_window->frameGeometry(),
             QRect(std::max(0, (desktop.width() - 648) / 2), std::max(0, (desktop.height() - 400) / 2), 648, 400));
}

void tst_TCalculetteMain::keys_data()
{
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sum") << KeyList{'1', '2', '+', '3', '='} << "15";
    // The ignored x does not end the number, so 12 and 3 join into 123; had it multiplied, the
    // display would show 3.
    QTest::newRow("lower-case x ignored") << KeyList{'1', '2', 'x', '3'} << "123";
    QTest::newRow("capital X multiplies") << KeyList{'6', 'X', '7', '='} << "42";
    QTest::newRow("star multiplies") << KeyList{'6', '*', '7', '='} << "42";
    QTest::newRow("enter is equals") << KeyList{'8', '/', '2', Qt::Key_Return} << "4";
    QTest::newRow("keypad enter is equals") << KeyList{'8', '-', '2', Qt::Key_Enter} << "6";
    QTest::newRow("space clears") << KeyList{'9', '+', '1', ' '} << "0";
    // Were the addition still pending, 2 and = would give 11.
    QTest::newRow("space clears the pending operation") << KeyList{'9', '+', ' ', '2', '='} << "2";
    QTest::newRow("backspace") << KeyList{'1', '2', '3', Qt::Key_Backspace} << "12";
    // Comma and dot both enter the separator in force, so this row and the next show the same
    // text.
    QTest::newRow("comma separator") << KeyList{'1', ',', '5'} << "1,5";
    QTest::newRow("dot separator") << KeyList{'1', '.', '5'} << "1,5";
    // The percentage is taken of the first operand: 10 % of 200 is 20, and 200 + 20 gives 220.
    QTest::newRow("percent") << KeyList{'2', '0', '0', '+', '1', '0', '%', '='} << "220";
    QTest::newRow("letters ignored") << KeyList{'7', 'p', 'Q', '!', '&'} << "7";
    // Tab must neither move the focus nor end the number, so the 6 still joins the 5.
    QTest::newRow("tab keeps the display") << KeyList{'5', Qt::Key_Tab, '6'} << "56";
}

// Keys typed with a modifier type what the Windows keyboard types: Alt
// chords nothing, Ctrl with a letter its control character, Ctrl+Space a
// space, Ctrl+Enter a line feed and Ctrl+Backspace DEL, both ignored.
void tst_TCalculetteMain::chords_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("shown");
    // The type is spelled out because QTest matches each value against its column's exact type. A
    // bare Qt::ControlModifier is the enum and not the flags type, and would be refused; the keys
    // are cast to int for the same reason.
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("ctrl digit types nothing") << "12" << int(Qt::Key_3) << ctrl << "12";
    QTest::newRow("alt digit types nothing") << "12" << int(Qt::Key_4) << alt << "12";
    QTest::newRow("ctrl plus types nothing") << "12" << int(Qt::Key_Plus) << ctrl << "12";
    // Ctrl with a letter gives the letter's place in the alphabet as a control code: H is the 8th,
    // and 8 is backspace; M is the 13th, and 13 is the carriage return that counts as equals.
    QTest::newRow("ctrl H is a backspace") << "12" << int(Qt::Key_H) << ctrl << "1";
    QTest::newRow("ctrl M is a carriage return") << "12+3" << int(Qt::Key_M) << ctrl << "15";
    QTest::newRow("ctrl space types a space") << "12" << int(Qt::Key_Space) << ctrl << "0";
    QTest::newRow("alt space types nothing") << "12" << int(Qt::Key_Space) << alt << "12";
    // The 3 is the second operand still on display. Had the chord counted as equals, it would be
    // 15, as in the Ctrl+M row.
    QTest::newRow("ctrl enter types a line feed") << "12+3" << int(Qt::Key_Return) << ctrl << "3";
    QTest::newRow("ctrl keypad enter types a line feed") << "12+3" << int(Qt::Key_Enter) << ctrl << "3";
    QTest::newRow("alt enter types nothing") << "12+3" << int(Qt::Key_Return) << alt << "3";
    QTest::newRow("ctrl backspace types DEL") << "12" << int(Qt::Key_Backspace) << ctrl << "12";
    QTest::newRow("alt backspace types nothing") << "12" << int(Qt::Key_Backspace) << alt << "12";
}

void tst_TCalculetteMain::chords()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, shown);
    // The starting text is typed without modifiers, one character at a time; the modifiers go with
    // the last key alone.
    for (QChar c : before)
        QTest::keyClick(m_window->windowHandle(), c.toLatin1());
    QTest::keyClick(m_window->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(display(), shown);
    QVERIFY(m_boxes.shown.empty());
}

void tst_TCalculetteMain::keys()
{
    QFETCH(KeyList, keys);
    QFETCH(QString, shown);
    type(keys);
    QCOMPARE(display(), shown);
    // Checked after each row, since keys such as Tab or Return could move the focus in an ordinary
    // form.
    QCOMPARE(QApplication::focusWidget(), m_window->form().Ecran);
    QVERIFY(m_boxes.shown.empty());
}

void tst_TCalculetteMain::clicks_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("shown");
    // Despite its name, PuissanceCubeButton takes an exponent typed after it: 2, then 10, then =
    // gives 1024. The square button in the next row acts at once, without =.
    QTest::newRow("power") << QStringList{"Button2", "PuissanceCubeButton", "Button1", "Button0", "ResultatButton"}
                           << "1024";
    QTest::newRow("square") << QStringList{"Button3", "PuissanceCarreeButton"} << "9";
    QTest::newRow("root") << QStringList{"Button9", "RacineCarreeButton"} << "3";
    QTest::newRow("pi two decimals") << QStringList{"ButtonLimiterADeuxDecimales", "NombrePiButton"} << "3,14";
    // Shown with five decimals even though the group starts with all decimals, as decimalsGroup()
    // checks.
    QTest::newRow("phi") << QStringList{"NombrePhiButton"} << "1,61803";
    QTest::newRow("neg") << QStringList{"Button5", "ButtonNeg"} << "-5";
    QTest::newRow("backspace") << QStringList{"Button5", "Button6", "RetourArriereButton"} << "5";
    QTest::newRow("clear") << QStringList{"Button5", "AdditionButton", "ButtonCancel", "ResultatButton"} << "0";
    // Operations run from left to right with no precedence: 9 - 1 is 8, and 8 / 4 is 2. With
    // division first the result would be 8,75.
    QTest::newRow("minus and divide")
        << QStringList{"Button9", "SoustractionButton", "Button1", "DivisionButton", "Button4", "ResultatButton"}
        << "2";
    QTest::newRow("multiply") << QStringList{"Button7", "MultiplicationButton", "Button8", "ResultatButton"} << "56";
    QTest::newRow("separator") << QStringList{"Button0", "VirguleButton", "Button5"} << "0,5";
}

void tst_TCalculetteMain::clicks()
{
    QFETCH(QStringList, buttons);
    QFETCH(QString, shown);
    for (const QString& name : buttons)
        QTest::mouseClick(button(name.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(display(), shown);
}

// The three buttons exclude one another, and a click on one also rewrites the display from the
// last result in the new format.
void tst_TCalculetteMain::decimalsGroup()
{
    QAbstractButton* all = button("ButtonToutesDecimales");
    QAbstractButton* two = button("ButtonLimiterADeuxDecimales");
    QAbstractButton* four = button("ButtonLimiterAQuatreDecimales");
    QVERIFY(all->isChecked() && !two->isChecked() && !four->isChecked());
    type({'1', '/', '3', '='});
    QCOMPARE(display(), QStringLiteral("0,333333333333333333"));
    QTest::mouseClick(two, Qt::LeftButton);
    QVERIFY(two->isChecked() && !all->isChecked());
    QCOMPARE(display(), QStringLiteral("0,33"));
    // The button already down reformats again: here the typed 7 becomes the last result.
    type({'7'});
    QCOMPARE(display(), QStringLiteral("7"));
    QTest::mouseClick(two, Qt::LeftButton);
    QVERIFY(two->isChecked());
    QCOMPARE(display(), QStringLiteral("0,33"));
    // Going from two decimals to four gives 0,3333 and not 0,33, so the result is kept in full and
    // the rounded text is not read back.
    QTest::mouseClick(four, Qt::LeftButton);
    QCOMPARE(display(), QStringLiteral("0,3333"));
    QVERIFY(four->isChecked() && !two->isChecked() && !all->isChecked());
}

void tst_TCalculetteMain::doubleClickCountsTwice()
{
    // Through the window, so Qt makes the second press a double click as a real one is.
    const QPoint centre = button("Button7")->geometry().center();
    // geometry() is relative to the button's parent, so this point is right for the window as long
    // as that parent lies at the window's origin. Each of the two presses must enter a 7.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(display(), QStringLiteral("77"));
}

void tst_TCalculetteMain::pressReleasedOutsideDoesNothing()
{
    QAbstractButton* seven = button("Button7");
    QTest::mousePress(seven, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand so that it carries the left button as held: QAbstractButton ignores a move
    // without it and would stay down. The point (-40, -40) is off the button, so it is raised and
    // the release gives no click.
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, -40), seven->mapToGlobal(QPointF(-40, -40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(seven, &move);
    QTest::mouseRelease(seven, Qt::LeftButton, {}, QPoint(-40, -40));
    QCOMPARE(display(), QStringLiteral("0"));
}

void tst_TCalculetteMain::popupMenuOnBareSkin()
{
    QMenu* menu = m_window->PopupCalculette();
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Copier\tCtrl+C"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Coller\tCtrl+V"));
    // The keys after the tab in the texts above are merely drawn in the menu's shortcut column. An
    // empty shortcut() means the actions claim no key themselves.
    QVERIFY(menu->actions().at(0)->shortcut().isEmpty());
    const QPoint bare(324, 60);  // inside the triangle, above the display
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, bare);
    QTRY_VERIFY(menu->isVisible());
    // Allows two pixels in all, horizontal and vertical differences added together.
    QVERIFY((menu->pos() - m_window->mapToGlobal(bare)).manhattanLength() <= 2);
    menu->close();
}

void tst_TCalculetteMain::noMenuOnButtonsAndLabel()
{
    QMenu* menu = m_window->PopupCalculette();
    for (const char* name : {"Button5", "ResultatButton", "LabelDecimales"}) {
        QWidget* w = m_window->findChild<QWidget*>(QLatin1String(name));
        const QPoint centre = w->geometry().center();
        QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, centre);
        // That nothing opens cannot be waited for, so the test gives a menu a short fixed time to
        // appear before looking.
        QTest::qWait(20);
        QVERIFY2(!menu->isVisible(), name);
        // Catches any other popup as well, such as a context menu of the control's own.
        QVERIFY2(!QApplication::activePopupWidget(), name);
    }
    QCOMPARE(display(), QStringLiteral("0"));
}

void tst_TCalculetteMain::copyAndPasteTheWholeText()
{
    type({'1', '2', ',', '5'});
    QMenu* menu = m_window->PopupCalculette();
    menu->actions().at(0)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12,5"));
    // 100,001 characters, well past QLineEdit's default limit of 32,767, so a paste cut at that
    // limit would show. The last character is not ASCII but has a Windows-1252 byte, so it must
    // come through unchanged.
    const QString big = QString(100000, QLatin1Char('7')) + QStringLiteral("\u00e9");
    QGuiApplication::clipboard()->setText(big);
    menu->actions().at(1)->trigger();
    QCOMPARE(display(), big);
    QCOMPARE(m_window->form().Ecran->wholeCursorPosition(), big.size());
    // Without this the clipboard would still hold the pasted text, and the comparison below would
    // pass even if copying did nothing.
    QGuiApplication::clipboard()->clear();
    menu->actions().at(0)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), big);
    // A character with no Windows-1252 byte becomes "?".
    QGuiApplication::clipboard()->setText(QStringLiteral("1\u4e2d"));
    menu->actions().at(1)->trigger();
    QCOMPARE(display(), QStringLiteral("1?"));
}

// The display keeps a text up to its first NUL: what is shown is what is computed.
void tst_TCalculetteMain::pasteEndsAtNul()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1") + QChar(0) + QStringLiteral("9junk"));
    m_window->PopupCalculette()->actions().at(1)->trigger();
    QCOMPARE(display(), QStringLiteral("1"));
    // The plus reads the display as a number, so any leftover of the pasted junk would raise an
    // error box or change the sum.
    type({'+', '1', '='});
    QCOMPARE(display(), QStringLiteral("2"));
    QVERIFY(m_boxes.shown.empty());
    // The control itself, set directly.
    TAlignEdit edit;
    edit.setWholeText(QStringLiteral("4") + QChar(0) + QStringLiteral("5"));
    QCOMPARE(edit.wholeText(), QStringLiteral("4"));
    QCOMPARE(edit.text(), QStringLiteral("4"));
}

// A text longer than the display lays out shows its end; Home and End reach
// both ends, and Select All with Copy takes the whole text.
void tst_TCalculetteMain::longTextNavigation()
{
    // The two ends differ from the run of sevens, so a glance at the shown part tells which end it
    // is: "789" at the end, "127" at the start. Three times the shown length leaves text outside
    // the laid-out part wherever the caret is.
    const QString big = QStringLiteral("12") + QString(3 * TAlignEdit::kShownLength, QLatin1Char('7')) +
                        QStringLiteral("89");
    QGuiApplication::clipboard()->setText(big);
    m_window->PopupCalculette()->actions().at(1)->trigger();
    TAlignEdit* ecran = m_window->form().Ecran;
    QCOMPARE(ecran->wholeText(), big);
    QCOMPARE(ecran->wholeCursorPosition(), big.size());
    QVERIFY(ecran->text().endsWith(QStringLiteral("789")));
    QTest::keyClick(ecran, Qt::Key_Home);
    QCOMPARE(ecran->wholeCursorPosition(), 0);
    QVERIFY(ecran->text().startsWith(QStringLiteral("127")));
    // The caret walks on past the part laid out.
    for (int i = 0; i < TAlignEdit::kShownLength + 10; ++i)
        QTest::keyClick(ecran, Qt::Key_Right);
    // The caret position counts in the whole text, so it can go beyond kShownLength although the
    // control holds a part.
    QCOMPARE(ecran->wholeCursorPosition(), TAlignEdit::kShownLength + 10);
    QTest::keyClick(ecran, Qt::Key_End);
    QCOMPARE(ecran->wholeCursorPosition(), big.size());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(ecran, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ecran, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), big);
    QCOMPARE(display(), big);
}

// A key whose text the calculator corrects at once («0» then «1» makes «01»,
// made «1») reaches the control, and a screen reader, as its final text only.
void tst_TCalculetteMain::eachChangeShownOnce_data()
{
    // A 'p' among the keys stands for pasting an empty clipboard, since an empty paste column
    // means no paste at all. The last column lists each text announced, in order.
    QTest::addColumn<QString>("paste");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("a digit after 0") << "" << KeyList{'1'} << QStringList{"1"};
    QTest::newRow("two digits") << "" << KeyList{'1', '0'} << QStringList{"1", "10"};
    // The display already shows 0, so no change may be announced, not even a passing "00".
    QTest::newRow("0 after 0 changes nothing") << "" << KeyList{'0'} << QStringList{};
    QTest::newRow("leading zeros pasted") << "0007" << KeyList{} << QStringList{"7"};
    // An empty paste puts 0 on the display, with no empty text announced between the 5 and the 0.
    QTest::newRow("empty paste") << "" << KeyList{'5', 'p'} << QStringList{"5", "0"};
}

void tst_TCalculetteMain::eachChangeShownOnce()
{
    QFETCH(QString, paste);
    QFETCH(KeyList, keys);
    QFETCH(QStringList, shown);
    TAlignEdit* ecran = m_window->form().Ecran;
    QStringList whole;
    QStringList parts;
    // Connected after the window is built, so its first "0" is not recorded. The whole text and
    // the line edit's own text are followed separately, and both must give the same list.
    connect(ecran, &TAlignEdit::wholeTextChanged, this, [&](const QString& text) { whole << text; });
    connect(ecran, &QLineEdit::textChanged, this, [&](const QString& text) { parts << text; });
    for (int key : keys) {
        if (key == 'p') {
            QGuiApplication::clipboard()->clear();
            m_window->PopupCalculette()->actions().at(1)->trigger();
        } else {
            type({key});
        }
    }
    // Here the paste follows the keys, while errorBoxes() pastes first and then types.
    if (!paste.isEmpty()) {
        QGuiApplication::clipboard()->setText(paste);
        m_window->PopupCalculette()->actions().at(1)->trigger();
    }
    QCOMPARE(whole, shown);
    QCOMPARE(parts, shown);
}

void tst_TCalculetteMain::errorBoxes_data()
{
    QTest::addColumn<QString>("paste");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // Does two jobs: true makes the test click the square root after the paste, and also expects
    // the warning icon instead of the error one.
    QTest::addColumn<bool>("warning");
    QTest::newRow("root of negative") << "-4" << KeyList{} << "Entr\u00e9e de la fonction incorrecte"
                                      << "Calculette" << true;
    QTest::newRow("division by zero") << "" << KeyList{'7', '/', '0', '='}
                                      << "Division par z\u00e9ro en virgule flottante." << "Calc Velmo" << false;
    // Pasting 12a shows no box by itself; the text is read as a number when the plus needs its
    // value.
    QTest::newRow("not a number") << "12a" << KeyList{'+'}
                                  << "'12a' n'est pas une valeur en virgule flottante correcte." << "Calc Velmo"
                                  << false;
    // 1E4932 is just below the largest 80-bit extended value, about 1.19E4932, so it is the
    // multiplication that leaves that range.
    QTest::newRow("overflow") << "1E4932" << KeyList{'*', '='} << "D\u00e9bordement en virgule flottante."
                              << "Calc Velmo" << false;
    // The box shows the grouping spaces of a French text as the no-break space they are read as.
    QTest::newRow("narrow no-break space") << QStringLiteral("1\u202F234,5") << KeyList{'+'}
                                           << "'1\u00A0" "234,5' n'est pas une valeur en virgule flottante correcte."
                                           << "Calc Velmo" << false;
    QTest::newRow("thin space") << QStringLiteral("1\u2009234,5") << KeyList{'+'}
                                << "'1\u00A0" "234,5' n'est pas une valeur en virgule flottante correcte."
                                << "Calc Velmo" << false;
}

void tst_TCalculetteMain::errorBoxes()
{
    QFETCH(QString, paste);
    QFETCH(KeyList, keys);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, warning);
    if (!paste.isEmpty()) {
        QGuiApplication::clipboard()->setText(paste);
        m_window->PopupCalculette()->actions().at(1)->trigger();
    }
    if (warning)
        QTest::mouseClick(button("RacineCarreeButton"), Qt::LeftButton);
    type(keys);
    QCOMPARE(m_boxes.shown.size(), size_t(1));
    // The boxes receive single-byte text. Latin-1 decodes the accented letters and the no-break
    // space used here to the same characters as Windows-1252.
    QCOMPARE(QString::fromLatin1(m_boxes.shown[0].text.c_str()), text);
    QCOMPARE(QString::fromLatin1(m_boxes.shown[0].caption.c_str()), caption);
    QCOMPARE(m_boxes.shown[0].icon, warning ? MessageIcon::Warning : MessageIcon::Error);
    // The window goes on: a new calculation works.
    type({' ', '2', '+', '2', '='});
    // The space typed first clears the rejected text and any pending operation, so 2 + 2 starts
    // afresh.
    QCOMPARE(display(), QStringLiteral("4"));
}

// Memory running out in a handler gives the general error box in French, not the
// library's English name of the exception.
void tst_TCalculetteMain::outOfMemoryInAHandler()
{
    // guarded() must hold the exception back and return normally: one that escaped would end this
    // test and, in a real handler, pass into Qt's event loop.
    guarded(m_boxes, [] { throw std::bad_alloc(); });
    QCOMPARE(m_boxes.shown.size(), size_t(1));
    // Compared as bytes. A \x escape takes in all the hex digits that follow it, so the character
    // after \xE9 must not be 0-9 or a-f; here m, r and the full stop end it.
    QCOMPARE(m_boxes.shown[0].text,
             std::string("M\xE9moire insuffisante : l'op\xE9ration n'a pas pu aboutir. L'affichage est inchang\xE9."));
    QCOMPARE(m_boxes.shown[0].caption, std::string("Calc Velmo"));
    QCOMPARE(m_boxes.shown[0].icon, MessageIcon::Error);
}

void tst_TCalculetteMain::helpRouting()
{
    QList<HelpContext> requests;
    // The router calls back into requests, which is declared first so that it outlives it.
    const HelpRouter router([&](HelpContext context) { requests.append(context); });
    // The display has the focus: the window's context.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_F1);
    QCOMPARE(requests, QList<HelpContext>{kMainHelpContext});
    // With the popup menu open: the active window's context, and the menu closes.
    QMenu* menu = m_window->PopupCalculette();
    menu->popup(m_window->mapToGlobal(QPoint(324, 60)));
    QTRY_VERIFY(menu->isVisible());
    // Sent to the menu's own window, as an open popup receives the keys in place of the window
    // under it.
    QTest::keyClick(menu->windowHandle(), Qt::Key_F1);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last(), kMainHelpContext);
    QTRY_VERIFY(!menu->isVisible());
    // The about box offers no help.
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box->windowHandle(), Qt::Key_F1);
        box->close();
    });
    // The click returns once the modal box has closed. The timer above therefore has to be set
    // beforehand: it fires inside the box's event loop, presses F1 there and closes the box.
    QTest::mouseClick(button("AboutButton"), Qt::LeftButton);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(display(), QStringLiteral("0"));
}

void tst_TCalculetteMain::helpHandler()
{
    QVERIFY(m_window->FichierAide.ends_with("/Orvane.chm"));
    // Together with the check above this means CheminAppli ends with a slash: code that joins a
    // file name to it adds none.
    QCOMPARE(m_window->FichierAide, m_window->CheminAppli + "Orvane.chm");
    QVERIFY(QFileInfo(QString::fromStdString(m_window->CheminAppli)).isDir());
}

// Finds the viewer by its title among the visible top-level windows, since HelpChm() and the
// button hand back no pointer here. A hidden viewer is passed over, and the result is null if none
// is showing.
static QWidget* helpViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Aide de Calc Velmo"))
            return w;
    return nullptr;
}

void tst_TCalculetteMain::helpViewerOwners()
{
    // "Aide" passes the main window as owner.
    QTest::mouseClick(button("ButtonAide"), Qt::LeftButton);
    QWidget* viewer = helpViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), m_window.get());
    // F1's handler passes none; it shows the same topic of the same file.
    const QString topic = viewer->findChild<QTextBrowser*>()->source().toString();
    m_window->HelpChm(kMainHelpContext);
    viewer = helpViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), nullptr);
    QCOMPARE(viewer->findChild<QTextBrowser*>()->source().toString(), topic);
    QVERIFY(!topic.isEmpty());
    QCOMPARE(display(), QStringLiteral("0"));
    // Its web links go through the window's services.
    const QUrl web(QStringLiteral("https://example.org/calcvelmo/"));
    const qsizetype before = m_webPages.opened.size();
    // Emits the browser's signal directly, which stands for a click on a link without depending on
    // the page's layout.
    emit viewer->findChild<QTextBrowser*>()->anchorClicked(web);
    QCOMPARE(m_webPages.opened.mid(before), QList<QUrl>{web});
    // This viewer has no parent, so destroying the main window in cleanup() would not take it
    // along, and it could be found by a later test.
    delete viewer;
}

void tst_TCalculetteMain::aboutBoxPerClick()
{
    // The second round shows that the button still works after the first box has been destroyed.
    for (int i = 0; i < 2; ++i) {
        QPointer<QWidget> shown;
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            shown = QApplication::activeModalWidget();
            // The outcome is stored and checked after the click, because a QVERIFY failing in here
            // would leave just the lambda, with the box still open and the click never returning.
            wasModal = shown && shown->parentWidget() == m_window.get();
            if (shown)
                shown->close();
        });
        QTest::mouseClick(button("AboutButton"), Qt::LeftButton);
        QVERIFY(wasModal);
        QVERIFY(shown.isNull());  // destroyed once it has closed
    }
    QVERIFY(m_window->isVisible());
}

void tst_TCalculetteMain::fermerCloses()
{
    QTest::mouseClick(button("FermerButton"), Qt::LeftButton);
    // Closing hides the window but must not delete it: m_window still owns it and cleanup()
    // destroys it.
    QVERIFY(!m_window->isVisible());
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so moc's output for
// it has to be included below, after the class.
QTEST_MAIN(tst_TCalculetteMain)
#include "tst_tcalculettemain.moc"

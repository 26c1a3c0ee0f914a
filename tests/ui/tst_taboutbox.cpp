// SPDX-License-Identifier: MIT
// TAboutBox: window, controls, pictures, memo, the figures and web page through its services, closing.
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <cstdlib>

#include "engine/fpenv.h"
#include "platform/fonts.h"
#include "platform/pictures/preparedpicture.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"
#include "ui/AboutBox.h"

namespace {

// Both figures end at this x, however long they are.
constexpr int kFiguresRightEdge = 321;

// Looks a control up by object name and class, so a control of another class counts as missing. A
// function that returns a value cannot use QVERIFY, so a miss ends the whole run through qFatal
// and callers may use the pointer without checking it.
template <typename T>
T* control(const TAboutBox& box, const char* name)
{
    T* widget = box.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString labelText(const TAboutBox& box, const char* name) { return control<QLabel>(box, name)->text(); }

// As wide as its text, give or take the pixel that rounding the glyphs'
// fractional advances may add, and one line high.
bool fitsItsText(const QLabel* label)
{
    // The label's own font is measured, so the bold product name is held to bold widths.
    const QFontMetrics metrics(label->font());
    const int advance = metrics.horizontalAdvance(label->text());
    return label->width() >= advance && label->width() <= advance + 2 && label->height() == metrics.height();
}

// Compares channel by channel and ignores alpha. The default tolerance suits the stretched
// gradient, where scaling shifts colours slightly; the calculator's flat teal is checked with 2.
bool near(QRgb pixel, int r, int g, int b, int tolerance = 6)
{
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance
           && std::abs(qBlue(pixel) - b) <= tolerance;
}

} // namespace

// Qt Test runs the private slots in the order declared here, on one object. The fakes below are
// therefore shared and keep their values from one test to the next, so a test that counts reads or
// opened pages resets that record first.
class tst_TAboutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controls_data();
    void controls();
    void texts();
    void pictures();
    void figures_data();
    void figures();
    void figuresReadAtEveryShowing();
    void eachBoxReadsItsOwnServices();
    void webButtonOpensMakerPage();
    void fermerCloses_data();
    void fermerCloses();
    void keysThatDoNotClose();
    void focusOrder();
    void picturesDecodedAtFirstShowing();
    void memoShowsWholeLines();
    void memoKeepsTextOffItsEdge();
    void caretLeavesFirstLetterWhole();
    void storedLinesFitTheMemo();
    void densePicture();

private:
    // Tests change m_figures after building a box and expect its next showing to follow, so the
    // box has to reach these members themselves and not a snapshot of them.
    Services services() { return {m_boxes, m_figures, m_webPages}; }

    // The expected memory texts, such as "524 288 KB", are grouped with the space given here.
    ScopedSeparators m_separators{LocaleDecimalSeparator, ' '};
    FakeFigures m_figures;
    RecordingBoxes m_boxes;
    RecordingWebPages m_webPages;
};

void tst_TAboutBox::initTestCase()
{
    fpu::initialise();
    // Label widths are checked to within two pixels and the family must be Tahoma, so the fonts
    // have to be in place before the first box is built.
    loadDesktopFonts();
}

void tst_TAboutBox::window()
{
    TAboutBox box(nullptr, services());
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("A propos de..."));
    QCOMPARE(box.size(), QSize(429, 392));
    // Equal minimum and maximum sizes keep the user from resizing the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());

    const Qt::WindowFlags flags = box.windowFlags();
    // Qt::Dialog shares a bit with Qt::Window, so the type is masked out and compared whole
    // instead of being tested as a flag.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                            | Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QCOMPARE(box.font().family(), QStringLiteral("Tahoma"));
    // pixelSize() returns -1 for a font set in points, so this also proves that the size was given
    // in pixels.
    QCOMPARE(box.font().pixelSize(), 11);
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::black));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The frame's size is reliable only once the window is exposed, hence the wait above.
    // geometry() is the whole screen, including any strip a taskbar keeps. The limit of 2 leaves
    // one pixel of rounding on each axis.
    const QPoint offset = box.frameGeometry().center() - box.screen()->geometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, "the box is centred on the desktop");
}

void tst_TAboutBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Labels size themselves to their text: their width and height are not the form's.
    QTest::addColumn<bool>("fitsText");

    // The background has the window's full size, 429 x 392, so every other control lies over it.
    QTest::newRow("ImageAboutBox1") << "ImageAboutBox1" << QRect(0, 0, 429, 392) << false;
    QTest::newRow("MemoirePhysiqueLabel") << "MemoirePhysiqueLabel" << QRect(81, 268, 143, 13) << true;
    // A new box shows "0" in both figures, 6 pixels wide.
    QTest::newRow("PhysMemLabel") << "PhysMemLabel" << QRect(315, 268, 6, 13) << true;
    // 315 + 6 = 321, the right edge that figures() still expects once the texts are longer.
    QTest::newRow("DisqueDurLabel") << "DisqueDurLabel" << QRect(315, 283, 6, 13) << true;
    QTest::newRow("CapaciteDisqueDurLabel1") << "CapaciteDisqueDurLabel1" << QRect(81, 283, 127, 13) << true;
    // 282 is 47 times 6, for the 47 characters that texts() expects in each frieze.
    QTest::newRow("AboutFriseLabel1") << "AboutFriseLabel1" << QRect(72, 8, 282, 13) << true;
    QTest::newRow("AboutFriseLabel2") << "AboutFriseLabel2" << QRect(72, 96, 282, 13) << true;
    QTest::newRow("AboutImage1") << "AboutImage1" << QRect(72, 32, 49, 49) << false;
    QTest::newRow("ProductNameLabel") << "ProductNameLabel" << QRect(168, 40, 143, 13) << true;
    QTest::newRow("CopyrightLabel") << "CopyrightLabel" << QRect(172, 60, 136, 13) << true;
    // Both buttons are centred: 70 + 289 = 359, which leaves 70 of the 429 pixels on the right.
    QTest::newRow("ButtonAutresLogiciels") << "ButtonAutresLogiciels" << QRect(70, 304, 289, 25) << false;
    QTest::newRow("Memo1") << "Memo1" << QRect(24, 124, 385, 133) << false;
    QTest::newRow("ButtonFermer") << "ButtonFermer" << QRect(70, 336, 289, 25) << false;
}

void tst_TAboutBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, fitsText);

    TAboutBox box(nullptr, services());
    // A plain findChild is used in place of control(), so a missing name fails its own row and the
    // other rows still run.
    const QWidget* widget = box.findChild<QWidget*>(name);
    QVERIFY(widget);
    // A direct child has its geometry in the box's coordinates, which are those of the rows.
    QCOMPARE(widget->parentWidget(), &box);
    if (!fitsText) {
        QCOMPARE(widget->geometry(), geometry);
        return;
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    QVERIFY(label);
    // For labels only the corner comes from the row; the size is checked against the label's text.
    QCOMPARE(widget->pos(), geometry.topLeft());
    QVERIFY(fitsItsText(label));
    // A filled label would hide the gradient behind it.
    QVERIFY(!label->autoFillBackground());
}

void tst_TAboutBox::texts()
{
    // The box is never shown here, so both figures still have their initial "0", without a unit.
    TAboutBox box(nullptr, services());
    QCOMPARE(labelText(box, "MemoirePhysiqueLabel"), QStringLiteral("Mémoire physique disponible :"));
    QCOMPARE(labelText(box, "CapaciteDisqueDurLabel1"), QStringLiteral("Capacité du disque dur C :"));
    QCOMPARE(labelText(box, "PhysMemLabel"), QStringLiteral("0"));
    QCOMPARE(labelText(box, "DisqueDurLabel"), QStringLiteral("0"));
    QCOMPARE(labelText(box, "AboutFriseLabel1"), QString(47, QChar(0xA4)));
    QCOMPARE(labelText(box, "AboutFriseLabel2"), QString(47, QChar(0xA4)));
    QCOMPARE(labelText(box, "ProductNameLabel"), QStringLiteral("Orvane Velmo (Calculette)"));
    QVERIFY(control<QLabel>(box, "ProductNameLabel")->font().bold());
    QVERIFY(control<QLabel>(box, "CopyrightLabel")->width() <= 136);

    const auto* web = control<QToolButton>(box, "ButtonAutresLogiciels");
    QCOMPARE(web->text(), QStringLiteral("Site Internet de l'auteur : ") + QLatin1String(TAboutBox::kMakerPage));
    QVERIFY(web->autoRaise());
    QVERIFY(web->font().underline());
    QCOMPARE(web->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    // The caption must stay below 289 - 8 = 281 pixels, so that it is not cut at the button's
    // edges.
    QVERIFY(QFontMetrics(web->font()).horizontalAdvance(web->text()) < web->width() - 8);

    const auto* fermer = control<QPushButton>(box, "ButtonFermer");
    // The ampersand makes F the button's mnemonic, which the Alt+F row of fermerCloses() relies
    // on.
    QCOMPARE(fermer->text(), QString(36, QLatin1Char(' ')) + QStringLiteral("&Fermer"));
    QVERIFY(!fermer->icon().isNull());

    const auto* memo = control<QPlainTextEdit>(box, "Memo1");
    // The spaces before some of the line breaks belong to the text; trimming them makes the
    // comparison fail.
    const QString expected = QStringLiteral(
        "Orvane est une calculette simple, sans prétention aucune, qui prendra peu \n"
        "de place sur votre bureau.\n"
        "\n"
        "Elle pourra également être utilisée par des personnes ne possédant pas \n"
        "de connaissances particulières en mathématiques.\n"
        "\n"
        "La programmation de logiciels étant complexe, il se peut qu'il subsiste, \n"
        "malgré mon travail et mes efforts, des imperfections dans ce logiciel. \n"
        "Si vous constatez des disfonctionnements, n'hésitez pas à m'en faire part, \n"
        "et j'essaierais de rectifier cela dans la mesure du possible.\n"
        "\n"
        "Je vous souhaite une utilisation agréable de ce logiciel.");
    QCOMPARE(memo->toPlainText(), expected);
    // Each line break starts a new block, so the 11 breaks above give 12 blocks, the empty lines
    // included.
    QCOMPARE(memo->document()->blockCount(), 12);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The memo wraps at its own width, so a stored line that is too long would break in two;
    // storedLinesFitTheMemo() checks that none does.
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::black));
}

void tst_TAboutBox::pictures()
{
    // The committed 16-colour picture, prepared by the build.
    const QImage committed(QFINDTESTDATA("../../assets/about/calculator.bmp"));
    // An image that failed to load has no colours, so this line also catches a missing file.
    QCOMPARE(committed.colorCount(), 16);
    const QImage calculator = preparedpicture::fromResource(QStringLiteral(":/about/calculator.bmp"));
    QCOMPARE(calculator.size(), QSize(32, 32));
    // QImage equality needs equal formats as well as equal pixels, so the indexed original is
    // converted to RGB32 before the comparison.
    QCOMPARE(calculator, committed.convertToFormat(QImage::Format_RGB32));

    TAboutBox box(nullptr, services());
    const auto* background = control<QLabel>(box, "ImageAboutBox1");
    QVERIFY(background->hasScaledContents());

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The gradient changes only from top to bottom, so one column is enough: the label stretches
    // it to 429 pixels across and squeezes its 425 rows into 392.
    QCOMPARE(background->pixmap().size(), QSize(1, 425));
    const QImage shot = box.grab().toImage();
    // The gradient over the whole client area, seen through the transparent labels.
    QVERIFY(near(shot.pixel(5, 1), 116, 164, 238));
    // Row 196 is half of 392. The gradient is paler there and is back to its first colour near the
    // bottom, as the next check shows.
    QVERIFY(near(shot.pixel(5, 196), 185, 213, 225));
    QVERIFY(near(shot.pixel(420, 390), 116, 164, 238));

    // The calculator's ground is not painted: its corners show the background.
    const QRect calculatorRect(72, 32, 49, 49);
    // This pixel lies two to the left of the picture on the same row. The gradient is constant
    // along a row, so an unpainted corner must match it exactly, without a tolerance.
    const QRgb beside = shot.pixel(calculatorRect.left() - 2, calculatorRect.bottom());
    QCOMPARE(shot.pixel(calculatorRect.bottomLeft()), beside);
    QVERIFY(shot.pixel(calculatorRect.topLeft()) != QColor(200, 200, 200).rgb());
    // Its teal body is painted: picture pixel (15, 28), stretched by 49/32.
    QVERIFY(near(shot.pixel(calculatorRect.left() + 24, calculatorRect.top() + 43), 0, 128, 128, 2));
}

void tst_TAboutBox::figures_data()
{
    QTest::addColumn<quint64>("memory");
    QTest::addColumn<qint64>("disk");
    QTest::addColumn<QString>("memoryText");
    QTest::addColumn<QString>("diskText");

    // 536870912 / 1024 = 524288. The disk gives 80023715840 / 1048576 = 76316.56, which rounding
    // would turn into 76317.
    QTest::newRow("512 MiB, 80 GB disk truncated not rounded")
        << quint64{536870912} << qint64{80023715840} << "524 288 KB" << "76316 MB";
    // 4294967295 / 1024 is just under 4194304 and is shown as 4194304, while a disk one byte short
    // of a megabyte shows 0: the two figures do not treat fractions alike.
    QTest::newRow("4 GiB - 1 rounds up, disk under 1 MiB")
        << quint64{4294967295} << qint64{1048575} << "4 194 304 KB" << "0 MB";
    // 8589934592 does not fit in 32 bits, so a narrowed value would show here. The failed query
    // leaves the initial "0", which has no unit.
    QTest::newRow("8 GiB shown whole, failed disk query keeps 0")
        << quint64{8589934592} << qint64{-1} << "8 388 608 KB" << "0";
    // Zero memory shows the unit with no digit before it. 1099511627776 / 1048576 = 1048576, and
    // the disk figure is not grouped as the memory figure is.
    QTest::newRow("no memory, 1 TiB disk ungrouped")
        << quint64{0} << qint64{1099511627776} << " KB" << "1048576 MB";
}

void tst_TAboutBox::figures()
{
    QFETCH(quint64, memory);
    QFETCH(qint64, disk);
    QFETCH(QString, memoryText);
    QFETCH(QString, diskText);

    m_figures.memory = memory;
    m_figures.disk = disk;
    TAboutBox box(nullptr, services());
    box.show();
    // There is no wait after show(): the figures must be in the labels by the time it returns.
    QCOMPARE(labelText(box, "PhysMemLabel"), memoryText);
    QCOMPARE(labelText(box, "DisqueDurLabel"), diskText);

    for (const char* name : {"PhysMemLabel", "DisqueDurLabel"}) {
        const QLabel* label = control<QLabel>(box, name);
        // The right edge stays put, so a longer text moves the label's left side. x() + width() is
        // used because QRect::right() would be one less.
        QCOMPARE(label->x() + label->width(), kFiguresRightEdge);
        QVERIFY(fitsItsText(label));
    }
}

void tst_TAboutBox::figuresReadAtEveryShowing()
{
    m_figures.memory = 536870912;
    m_figures.disk = 1048576;
    // Earlier tests showed boxes on the same fake, so the count starts again from here.
    m_figures.reads = 0;
    TAboutBox box(nullptr, services());
    // Building a box must not query anything; the reading belongs to the showing.
    QCOMPARE(m_figures.reads, 0);
    box.show();
    QCOMPARE(m_figures.reads, 1);
    box.hide();

    // The same box is shown again with new values: 4294967296 / 1024 = 4194304 and 3145728 /
    // 1048576 = 3.
    m_figures.memory = 4294967296;
    m_figures.disk = 3145728;
    box.show();
    QCOMPARE(m_figures.reads, 2);
    QCOMPARE(labelText(box, "PhysMemLabel"), QStringLiteral("4 194 304 KB"));
    QCOMPARE(labelText(box, "DisqueDurLabel"), QStringLiteral("3 MB"));

    // A failed query on a later showing leaves the figure already shown.
    box.hide();
    m_figures.disk = -1;
    box.show();
    QCOMPARE(labelText(box, "DisqueDurLabel"), QStringLiteral("3 MB"));
}

void tst_TAboutBox::eachBoxReadsItsOwnServices()
{
    FakeFigures figures;
    // 1024 * 1000 bytes is 1000 KB, the smallest count that needs a thousands separator.
    figures.memory = 1024 * 1000;
    figures.disk = -1;
    RecordingWebPages webPages;
    // The figures and web pages are declared before the box, so they are destroyed after it. Only
    // m_boxes is shared with the other box.
    TAboutBox box(nullptr, {m_boxes, figures, webPages});
    // Set before either box is shown, so a first box that read the wrong fake would show "2 KB" as
    // well.
    m_figures.memory = 2048;
    TAboutBox other(nullptr, services());
    box.show();
    other.show();
    QCOMPARE(labelText(box, "PhysMemLabel"), QStringLiteral("1 000 KB"));
    QCOMPARE(labelText(other, "PhysMemLabel"), QStringLiteral("2 KB"));

    m_webPages.opened.clear();
    QTest::mouseClick(control<QToolButton>(box, "ButtonAutresLogiciels"), Qt::LeftButton);
    QCOMPARE(webPages.opened.size(), 1);
    QVERIFY(m_webPages.opened.isEmpty());
    // Nothing in these tests empties m_boxes, so this also covers any test that ran earlier, and
    // it shows that the failed disk query raises no message.
    QVERIFY(m_boxes.shown.empty());
}

void tst_TAboutBox::webButtonOpensMakerPage()
{
    m_webPages.opened.clear();
    TAboutBox box(nullptr, services());
    box.show();
    QTest::mouseClick(control<QToolButton>(box, "ButtonAutresLogiciels"), Qt::LeftButton);

    // Comparing the whole list proves that one click opens one page, as well as which page it is.
    QCOMPARE(m_webPages.opened, QList<QUrl>{QUrl(QLatin1String(TAboutBox::kMakerPage))});
    QVERIFY(box.isVisible());
}

void tst_TAboutBox::fermerCloses_data()
{
    QTest::addColumn<bool>("byAccelerator");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+F") << true;
}

void tst_TAboutBox::fermerCloses()
{
    QFETCH(bool, byAccelerator);
    TAboutBox box(nullptr, services());
    box.show();
    box.activateWindow();
    // Qt matches a button's mnemonic only in the active window, so the Alt+F row would do nothing
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    if (byAccelerator)
        QTest::keyClick(box.windowHandle(), Qt::Key_F, Qt::AltModifier);
    else
        QTest::mouseClick(control<QPushButton>(box, "ButtonFermer"), Qt::LeftButton);
    // The accelerator animates the click, which lands a moment later.
    QTRY_VERIFY(!box.isVisible());
    // Rejected is also the result of a dialog that was never finished, so what this rules out is
    // the button accepting the dialog.
    QCOMPARE(box.result(), int(QDialog::Rejected));
}

void tst_TAboutBox::keysThatDoNotClose()
{
    // F1 belongs to the owner alone, even as an application-wide shortcut.
    QWidget owner;
    QShortcut help(QKeySequence(Qt::Key_F1), &owner);
    help.setContext(Qt::ApplicationShortcut);
    // Counts how often F1 reaches the owner's shortcut; the count must still be 0 after the key
    // has gone to the box.
    QSignalSpy helpRequests(&help, &QShortcut::activated);
    owner.show();

    TAboutBox box(&owner, services());
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // A plain QDialog closes on Escape and lets Return press its default button. Here neither may
    // happen while the memo has the focus, which it gets when the box opens.
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Escape, Qt::Key_Return}) {
        QTest::keyClick(box.windowHandle(), key);
        QVERIFY2(box.isVisible(), qPrintable(QKeySequence(key).toString()));
    }
    QCOMPARE(helpRequests.count(), 0);
    // Return on the focused button clicks it.
    control<QPushButton>(box, "ButtonFermer")->setFocus();
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    // Unlike the accelerator in fermerCloses(), Return clicks the focused button while the key is
    // being handled, so no waiting is needed.
    QVERIFY(!box.isVisible());
}

void tst_TAboutBox::focusOrder()
{
    TAboutBox box(nullptr, services());
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    auto* fermer = control<QPushButton>(box, "ButtonFermer");
    QCOMPARE(QApplication::focusWidget(), memo);
    // Tab has to leave the memo and not be taken as input. The web button refuses the focus, so
    // the second Tab comes back round to the memo.
    QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fermer);
    QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(control<QToolButton>(box, "ButtonAutresLogiciels")->focusPolicy(), Qt::NoFocus);
}

void tst_TAboutBox::picturesDecodedAtFirstShowing()
{
    TAboutBox box(nullptr, services());
    // The labels exist from construction, but their pictures are set only when the box is shown.
    QVERIFY(control<QLabel>(box, "ImageAboutBox1")->pixmap().isNull());
    QVERIFY(control<QLabel>(box, "AboutImage1")->pixmap().isNull());
    box.show();
    QVERIFY(!control<QLabel>(box, "ImageAboutBox1")->pixmap().isNull());
    // The size is in logical pixels: a 98-pixel picture at ratio 2 also gives 49, so the check
    // holds at both scales.
    QCOMPARE(control<QLabel>(box, "AboutImage1")->pixmap().deviceIndependentSize(), QSizeF(49, 49));
}

void tst_TAboutBox::memoShowsWholeLines()
{
    TAboutBox box(nullptr, services());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    QScrollBar* scroll = memo->verticalScrollBar();
    // With nothing to scroll, both passes of the loop below would look at the same position.
    QVERIFY2(scroll->maximum() > 0, "the text is longer than the memo");
    // At the top and scrolled to the end, the line at the memo's lower edge ends inside it.
    for (const int value : {0, scroll->maximum()}) {
        scroll->setValue(value);
        const int bottom = memo->viewport()->height() - 1;
        // Finds the caret position nearest the lowest visible pixel row and takes the rectangle of
        // its line. A bottom beyond the viewport would mean that the line is cut.
        const QRect lowest = memo->cursorRect(memo->cursorForPosition(QPoint(10, bottom)));
        QVERIFY2(lowest.bottom() <= bottom, qPrintable(QStringLiteral("scrolled to %1").arg(value)));
    }
}

void tst_TAboutBox::memoKeepsTextOffItsEdge()
{
    TAboutBox box(nullptr, services());
    box.show();
    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    // The caret before the first letter stands clear of the memo's frame.
    const QRect caret = memo->cursorRect(QTextCursor(memo->document()));
    // cursorRect() is in viewport coordinates, so it is mapped to the memo before the inner edge
    // of the frame is subtracted. The result therefore counts the viewport's margin and the
    // document's margin together.
    const int fromFrame = memo->viewport()->mapTo(memo, caret.topLeft()).x() - memo->contentsRect().left();
    QVERIFY2(fromFrame >= 4, qPrintable(QString::number(fromFrame)));
}

// The focused memo, caret at position 0, shows its first letter as the unfocused one does.
void tst_TAboutBox::caretLeavesFirstLetterWhole()
{
    // A steady caret while the memo has the focus, none once it loses it.
    const int flashTime = QApplication::cursorFlashTime();
    // A flash time of 0 stops the blinking, so the first picture cannot be taken while the caret
    // happens to be hidden.
    QApplication::setCursorFlashTime(0);
    // The flash time is a setting of the whole application. The guard puts it back even when a
    // failed check returns early.
    const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    TAboutBox box(nullptr, services());
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(memo->textCursor().position(), 0);
    QVERIFY(memo->toPlainText().startsWith(QLatin1Char('O')));

    const QRect caret = memo->cursorRect();
    // Starts one pixel left of the caret and is two pixels wider than an "O", so both the caret
    // and the letter's edges fall inside it.
    const QRect letter(caret.left() - 1, caret.top(), QFontMetrics(memo->font()).horizontalAdvance(QLatin1Char('O')) + 2,
                       caret.height());
    const QImage focused = memo->viewport()->grab(letter).toImage();
    control<QPushButton>(box, "ButtonFermer")->setFocus();
    // The second picture is valid only once the focus has really left the memo.
    QTRY_VERIFY(!memo->hasFocus());
    const QImage unfocused = memo->viewport()->grab(letter).toImage();
    // Equal pictures mean that having the focus changes no pixel around the letter.
    QCOMPARE(focused, unfocused);
}

void tst_TAboutBox::storedLinesFitTheMemo()
{
    TAboutBox box(nullptr, services());
    box.show();
    // Each stored line is one line in the memo: the margins take no room the text needs.
    const QTextDocument* text = control<QPlainTextEdit>(box, "Memo1")->document();
    // Each block is one stored line, and a wrapped one would count two or more lines in its
    // layout.
    for (QTextBlock line = text->begin(); line.isValid(); line = line.next())
        QVERIFY2(line.layout()->lineCount() <= 1, qPrintable(line.text()));
}

// Run again with QT_SCALE_FACTOR=2: the calculator is drawn from its 98-pixel
// picture, not the 32-pixel one stretched and smoothed.
void tst_TAboutBox::densePicture()
{
    const QImage dense = preparedpicture::fromResource(QStringLiteral(":/about/calculator@2x.bmp"));
    QCOMPARE(dense.size(), QSize(98, 98));
    const QImage committed(QFINDTESTDATA("../../assets/about/calculator@2x.bmp"));
    QCOMPARE(committed.colorCount(), 16);
    // Both points are the bottom left corner of their picture, so the two sizes must have the same
    // colour there.
    QCOMPARE(dense.pixel(0, 97),
             preparedpicture::fromResource(QStringLiteral(":/about/calculator.bmp")).pixel(0, 31));

    TAboutBox box(nullptr, services());
    // The checks above hold at any scale; those below need two device pixels for each logical one.
    if (box.devicePixelRatio() != 2)
        QSKIP("needs QT_SCALE_FACTOR=2");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPixmap picture = control<QLabel>(box, "AboutImage1")->pixmap();
    // 98 = 2 * 49, so each picture pixel falls on one device pixel and no scaling is needed.
    QCOMPARE(picture.size(), QSize(98, 98));
    QCOMPARE(picture.devicePixelRatio(), 2.0);

    // Over the keys every device pixel has a colour of the picture's palette:
    // none is a blend of two.
    const QImage shot = box.grab().toImage();
    // The colours come from the committed file because its pixels are still indexed. The table's
    // entries are opaque, so the loop sets the alpha byte of each grabbed pixel before looking it
    // up.
    const QList<QRgb> palette = committed.colorTable();
    // The grab is in device pixels, so the picture's corner (72, 32) is doubled to (144, 64). The
    // offset (26, 38) is in the dense picture's own pixels, giving a 46-pixel square that starts
    // at (170, 102).
    const QRect keys(2 * 72 + 26, 2 * 32 + 38, 46, 46);
    for (int y = keys.top(); y <= keys.bottom(); ++y)
        for (int x = keys.left(); x <= keys.right(); ++x)
            QVERIFY2(palette.contains(shot.pixel(x, y) | 0xFF000000u), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

// Creates the QApplication and runs the slots. The test class is defined in this source file, so
// the generated moc code has to be included after it.
QTEST_MAIN(tst_TAboutBox)
#include "tst_taboutbox.moc"

// SPDX-License-Identifier: MIT
// TCoolForm on a test form, offscreen: borderless form, pinned position, outline, painting, popup, presses.
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

#include "platform/windowregion.h"
#include "ui/CoolForm.h"

namespace {

QByteArray storedBlock()
{
    QFile file(QStringLiteral(":/skin/mask2.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QRect> storedRects() { return windowregion::readOutlineBlock(storedBlock()).value_or(QList<QRect>{}); }

QList<QRect> rectsOf(const QRegion& region) { return QList<QRect>(region.begin(), region.end()); }

// A form as the main window's setup code builds it: the skin first, then a
// speed button lying on it.
struct SkinForm {
    QWidget form;
    TCoolForm* skin;
    QToolButton* button;

    SkinForm()
    {
        form.resize(648, 400);
        skin = new TCoolForm(&form);
        skin->setGeometry(QRect(0, 0, 648, 400));
        skin->setPicture(QPixmap(QStringLiteral(":/skin/skin.bmp")));
        skin->setMask2Source(QStringLiteral(":/skin/mask2.bin"));
        button = new QToolButton(&form);
        button->setGeometry(211, 218, 30, 30);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(QStringLiteral("2"));
    }

    bool show(QPoint at = {50, 60})
    {
        form.move(at);
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
};

} // namespace

class tst_TCoolForm : public QObject {
    Q_OBJECT

private slots:
    void borderless();
    void reparentedOntoFormMakesItBorderless();
    void pinnedAtOrigin_data();
    void pinnedAtOrigin();
    void outline();
    void readMask2_data();
    void readMask2();
    void paintsAtNaturalSize();
    void popupAtPointer();
    void noPopupOverButton();
    void toolButtonPressesAndDoesNotMove();
    void leftDragFollowsPointer();
    void pressWithoutMovementStays_data();
    void pressWithoutMovementStays();
};

void tst_TCoolForm::borderless()
{
    SkinForm f;
    QVERIFY(f.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(f.show());
    QVERIFY(f.form.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
}

void tst_TCoolForm::reparentedOntoFormMakesItBorderless()
{
    QWidget form;
    QWidget inner(&form);
    auto* skin = new TCoolForm(&inner);
    QVERIFY(!form.windowFlags().testFlag(Qt::FramelessWindowHint));  // its parent is no form
    skin->setParent(&form);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(skin->pos(), QPoint(0, 0));
}

void tst_TCoolForm::pinnedAtOrigin_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("setGeometry") << 0;
    QTest::newRow("move") << 1;
    QTest::newRow("move through QWidget") << 2;
    QTest::newRow("setGeometry through QWidget") << 3;
}

void tst_TCoolForm::pinnedAtOrigin()
{
    QFETCH(int, how);
    SkinForm f;
    QVERIFY(f.show());
    QWidget* asWidget = f.skin;
    switch (how) {
    case 0: f.skin->setGeometry(QRect(30, 40, 648, 400)); break;
    case 1: f.skin->move(30, 40); break;
    case 2: asWidget->move(30, 40); break;
    case 3: asWidget->setGeometry(30, 40, 648, 400); break;
    }
    QCOMPARE(f.skin->geometry(), QRect(0, 0, 648, 400));
}

void tst_TCoolForm::outline()
{
    SkinForm f;
    const QList<QRect> stored = storedRects();
    QCOMPARE(stored.size(), 518);
    QCOMPARE(rectsOf(f.form.mask()), stored);  // applied before the first show
    QVERIFY(f.show());
    QCOMPARE(rectsOf(f.form.windowHandle()->mask()), stored);
    QCOMPARE(f.skin->mask2(), storedBlock());
}

void tst_TCoolForm::readMask2_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rects");
    const QByteArray stored = storedBlock();
    QTest::newRow("stored") << stored << true << 518;
    QTest::newRow("length 0") << QByteArray(4, '\0') << true << 0;
    QTest::newRow("length not matching") << stored.left(stored.size() - 16) << false << 0;
    QByteArray lying = stored;
    lying[12] = 7;  // nCount 519: one rectangle more than the length holds
    QTest::newRow("lying header") << lying << false << 0;
}

void tst_TCoolForm::readMask2()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, accepted);
    QFETCH(int, rects);
    QWidget form;
    auto* skin = new TCoolForm(&form);
    QCOMPARE(skin->readMask2(block), accepted);
    QCOMPARE(form.mask().rectCount(), rects);
}

void tst_TCoolForm::paintsAtNaturalSize()
{
    SkinForm f;
    const QImage skinPicture = f.skin->picture().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(skinPicture.size(), QSize(647, 400));
    QVERIFY(f.show());
    QImage shown = f.skin->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 647, 400), skinPicture);

    // A small picture stays small, at the top-left corner.
    QPixmap small(20, 10);
    small.fill(Qt::red);
    f.skin->setPicture(small);
    shown = f.skin->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(19, 9), QColor(Qt::red));
    QVERIFY(shown.pixelColor(20, 5) != QColor(Qt::red));
    QVERIFY(shown.pixelColor(5, 10) != QColor(Qt::red));
}

void tst_TCoolForm::popupAtPointer()
{
    SkinForm f;
    QMenu menu;
    menu.addAction(QStringLiteral("Copier"));
    f.skin->setPopupMenu(&menu);
    QVERIFY(f.show());
    const QPoint local(324, 120);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, f.skin->mapToGlobal(local));
    QApplication::sendEvent(f.skin, &event);
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(menu.pos(), f.skin->mapToGlobal(local));
    menu.close();
}

void tst_TCoolForm::noPopupOverButton()
{
    SkinForm f;
    QMenu menu;
    menu.addAction(QStringLiteral("Copier"));
    f.skin->setPopupMenu(&menu);
    QVERIFY(f.show());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.button, &event);
    QTest::qWait(50);
    QVERIFY(!menu.isVisible());
}

void tst_TCoolForm::toolButtonPressesAndDoesNotMove()
{
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QSignalSpy clicked(f.button, &QToolButton::clicked);
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(15, 15));
    QVERIFY(f.button->isDown());
    QTest::mouseMove(f.button, QPoint(20, 22));
    QCOMPARE(f.form.pos(), start);
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(20, 22));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.form.pos(), start);
}

// Offscreen offers no system move: the skin moves the window itself.
void tst_TCoolForm::leftDragFollowsPointer()
{
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QTest::mousePress(f.skin, Qt::LeftButton, {}, QPoint(324, 120));
    QTest::mouseMove(f.skin, QPoint(364, 150));
    QCOMPARE(f.form.pos(), start + QPoint(40, 30));
    QTest::mouseRelease(f.skin, Qt::LeftButton, {}, QPoint(324, 120));
    // After the release the pointer no longer drags the window.
    QTest::mouseMove(f.skin, QPoint(200, 200));
    QCOMPARE(f.form.pos(), start + QPoint(40, 30));
}

void tst_TCoolForm::pressWithoutMovementStays_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_TCoolForm::pressWithoutMovementStays()
{
    QFETCH(Qt::MouseButton, button);
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QTest::mousePress(f.skin, button, {}, QPoint(324, 120));
    QTest::mouseRelease(f.skin, button, {}, QPoint(324, 120));
    QCOMPARE(f.form.pos(), start);
    if (button != Qt::LeftButton) {
        // Only the left button drags.
        QTest::mousePress(f.skin, button, {}, QPoint(324, 120));
        QTest::mouseMove(f.skin, QPoint(350, 140));
        QTest::mouseRelease(f.skin, button, {}, QPoint(350, 140));
        QCOMPARE(f.form.pos(), start);
    }
}

QTEST_MAIN(tst_TCoolForm)
#include "tst_tcoolform.moc"

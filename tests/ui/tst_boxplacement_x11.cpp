// SPDX-License-Identifier: MIT
// Where boxes appear under a real window manager: message boxes centred over
// the window that owns them, the about box centred on the screen by its frame.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "engine/fpenv.h"
#include "platform/messagebox.h"
#include "platform/placement.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "ui/ReAbout.h"

namespace {

// Within two pixels: an odd difference of sizes has no exact centre.
bool centredOn(const QRect& frame, const QPoint& centre)
{
    return (frame.center() - centre).manhattanLength() <= 2;
}

QString describe(const QRect& frame, const QPoint& centre)
{
    return QStringLiteral("frame %1,%2 %3x%4, centre (%5,%6) instead of (%7,%8)")
        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
        .arg(frame.center().x()).arg(frame.center().y()).arg(centre.x()).arg(centre.y());
}

} // namespace

class tst_BoxPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxOverItsOwner_data();
    void messageBoxOverItsOwner();
    void aboutBoxCentredByItsFrame();
};

void tst_BoxPlacement::initTestCase()
{
    fpu::initialise();
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on the X server");
}

void tst_BoxPlacement::messageBoxOverItsOwner_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QString>("text");
    // The calculator's own place on a 1280 x 1024 screen.
    QTest::newRow("short text over the calculator") << QRect(316, 312, 648, 400) << "Division par z\u00e9ro.";
    QTest::newRow("many lines over the calculator")
        << QRect(316, 312, 648, 400) << QString(QStringLiteral("1\n")).repeated(1500);
    // Centred over an owner near a corner would leave the screen: kept on it.
    QTest::newRow("owner in the top left corner") << QRect(0, 0, 120, 80) << "Division par z\u00e9ro.";
}

void tst_BoxPlacement::messageBoxOverItsOwner()
{
    QFETCH(QRect, owner);
    QFETCH(QString, text);
    // Borderless as the calculator is.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(owner);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.frameGeometry(), owner);

    QRect frame;
    QRect area;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // The frame the window manager drew, once it has said so.
        QTRY_VERIFY(box->frameGeometry() != box->geometry());
        QTest::qWait(100);
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtMessageBoxService().show(text.toStdString(), "Calc Velmo", MessageIcon::Error);
    QVERIFY(!frame.isNull());
    QVERIFY2(area.contains(frame), qPrintable(describe(frame, owner.center())));
    const QRect expected = centredFrame(frame.size(), owner, area);
    QVERIFY2(centredOn(frame, expected.center()), qPrintable(describe(frame, expected.center())));
}

void tst_BoxPlacement::aboutBoxCentredByItsFrame()
{
    RecordingBoxes boxes;
    FakeFigures figures;
    RecordingWebPages webPages;
    TAboutBox box(nullptr, {boxes, figures, webPages});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_VERIFY(box.frameGeometry() != box.geometry());
    QTest::qWait(100);
    const QRect frame = box.frameGeometry();
    const QPoint centre = box.screen()->availableGeometry().center();
    QVERIFY2(frame.top() < box.geometry().top() - 10, "the window manager gave the box a title bar");
    QVERIFY2(centredOn(frame, centre), qPrintable(describe(frame, centre)));
}

QTEST_MAIN(tst_BoxPlacement)
#include "tst_boxplacement_x11.moc"

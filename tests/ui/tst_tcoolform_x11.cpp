// SPDX-License-Identifier: MIT
// TCoolForm on a real X server with openbox: the X shape, clicks through the cut-out parts, the window manager's move.
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include "platform/windowregion.h"
#include "ui/CoolForm.h"

namespace {

QList<QRect> storedRects()
{
    QFile file(QStringLiteral(":/skin/mask2.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return windowregion::readOutlineBlock(file.readAll()).value_or(QList<QRect>{});
}

// Real pointer input through the X server, one xdotool call at a time: a
// drag in one call leaves openbox in its move mode.
void xdotool(const QStringList& args)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), args), 0);
    QTest::qWait(120);  // let Qt and the window manager see it
}

// A window under the skin's form that records where it is pressed.
class Backdrop : public QWidget {
public:
    Backdrop()
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnBottomHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 1000, 800);
    }
    QList<QPoint> presses;  // global positions

protected:
    void mousePressEvent(QMouseEvent* e) override { presses.append(e->globalPosition().toPoint()); }
};

} // namespace

class tst_TCoolFormX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void xShapeIsTheOutline();
    void clickOutsideReachesWindowBehind_data();
    void clickOutsideReachesWindowBehind();
    void leftDragMovesWindow();
    void pressWithoutMovementStays();

private:
    Backdrop m_backdrop;
    QWidget m_form;
    TCoolForm* m_skin = nullptr;
};

void tst_TCoolFormX11::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X server");
    m_backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_backdrop));
    m_form.resize(648, 400);
    m_skin = new TCoolForm(&m_form);
    m_skin->setGeometry(QRect(0, 0, 648, 400));
    m_skin->setPicture(QPixmap(QStringLiteral(":/skin/skin.bmp")));
    m_skin->setMask2Source(QStringLiteral(":/skin/mask2.bin"));
    m_form.move(150, 120);
    m_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
}

void tst_TCoolFormX11::init()
{
    m_backdrop.presses.clear();
    m_form.raise();
    QTest::qWait(100);
}

void tst_TCoolFormX11::xShapeIsTheOutline()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    int count = 0, ordering = 0;
    XRectangle* shape = XShapeGetRectangles(x11->display(), m_form.windowHandle()->winId(),
                                            ShapeBounding, &count, &ordering);
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRect(shape[i].x, shape[i].y, shape[i].width, shape[i].height));
    XFree(shape);
    QCOMPARE(count, 518);
    QCOMPARE(rects, storedRects());
}

void tst_TCoolFormX11::clickOutsideReachesWindowBehind_data()
{
    QTest::addColumn<QPoint>("client");
    QTest::newRow("client origin") << QPoint(0, 0);
    QTest::newRow("row 0 above the apex") << QPoint(324, 0);
    QTest::newRow("left of the apex") << QPoint(322, 2);
    QTest::newRow("right of the apex") << QPoint(328, 2);
    QTest::newRow("last column") << QPoint(647, 397);
}

void tst_TCoolFormX11::clickOutsideReachesWindowBehind()
{
    QFETCH(QPoint, client);
    const QPoint global = m_form.mapToGlobal(client);
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTRY_COMPARE(m_backdrop.presses.size(), 1);
    QCOMPARE(m_backdrop.presses.first(), global);
}

void tst_TCoolFormX11::leftDragMovesWindow()
{
    const QPoint start = m_form.pos();
    const QPoint grip = m_form.mapToGlobal(QPoint(324, 120));
    xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y())});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 0; step < 4; ++step)
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("15"),
                 QStringLiteral("10")});
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTRY_COMPARE(m_form.pos(), start + QPoint(60, 40));
    // The release ends the move: later pointer motion leaves the window alone.
    xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("30"),
             QStringLiteral("30")});
    QTest::qWait(200);
    QCOMPARE(m_form.pos(), start + QPoint(60, 40));
}

void tst_TCoolFormX11::pressWithoutMovementStays()
{
    const QPoint start = m_form.pos();
    const QPoint grip = m_form.mapToGlobal(QPoint(324, 300));
    xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y())});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(200);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(200);
    QCOMPARE(m_form.pos(), start);
    QVERIFY(m_backdrop.presses.isEmpty());
}

QTEST_MAIN(tst_TCoolFormX11)
#include "tst_tcoolform_x11.moc"

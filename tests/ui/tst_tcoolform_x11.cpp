// SPDX-License-Identifier: MIT
// TCoolForm on a real X server with openbox: the X shape, clicks through the cut-out parts, the window manager's move.
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "platform/pictures/preparedpicture.h"
#include "platform/windowregion.h"
#include "screenfactors.h"
#include "support/skinpictures.h"
#include "ui/CoolForm.h"

namespace {

using namespace skintest;

Display* xDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

// The bounding shape of an X window, as the server holds it.
QList<QRect> xShape(WId window)
{
    int count = 0, ordering = 0;
    XRectangle* shape = XShapeGetRectangles(xDisplay(), window, ShapeBounding, &count, &ordering);
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRect(shape[i].x, shape[i].y, shape[i].width, shape[i].height));
    XFree(shape);
    return rects;
}

// What the X server shows of a window (which must lie wholly on the screen).
QImage xWindowImage(WId window, QSize size)
{
    XImage* x = XGetImage(xDisplay(), window, 0, 0, unsigned(size.width()), unsigned(size.height()), AllPlanes,
                          ZPixmap);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int xx = 0; xx < size.width(); ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            image.setPixel(xx, y, qRgb(int((p & x->red_mask) >> 16), int((p & x->green_mask) >> 8),
                                       int(p & x->blue_mask)));
        }
    XDestroyImage(x);
    return image;
}

// The pixels inside region where the two images differ.
int differencesInside(const QImage& a, const QImage& b, const QRegion& region)
{
    int differences = 0;
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                differences += a.pixel(x, y) != b.pixel(x, y);
    return differences;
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
    void shapeAndImageFollowTheScreenFactor();
    void atOtherFactorsOnLargeScreen_data();
    void atOtherFactorsOnLargeScreen();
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
    m_skin->setPicture(QPixmap::fromImage(preparedpicture::fromResource(QStringLiteral(":/skin/skin.bmp"))));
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
    const QList<QRect> rects = xShape(m_form.windowHandle()->winId());
    QCOMPARE(rects.size(), 518);
    QCOMPARE(rects, storedRects());
}

// A skin drawn from its source, at the process's own scale factor: the X
// shape is the outline as Qt maps it to device pixels, it follows the outline
// rule on the picture of that factor, and the window shows that picture.
// Runs here at factor 1, and at the others on a larger screen of their own
// (atOtherFactorsOnLargeScreen).
void tst_TCoolFormX11::shapeAndImageFollowTheScreenFactor()
{
    QWidget form;
    form.resize(648, 400);
    auto* skin = new TCoolForm(&form);
    skin->setGeometry(QRect(0, 0, 648, 400));
    skin->setPictureSource(QStringLiteral(":/skin/skin.bmp"));
    skin->setMask2Source(QStringLiteral(":/skin/mask2.bin"));
    form.move(40, 30);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.raise();
    QTest::qWait(200);

    const qreal factor = form.devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(factor, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const WId window = form.windowHandle()->winId();
    const QList<QRect> shape = xShape(window);
    QCOMPARE(shape.size(), 518);
    const QRegion device = QTransform::fromScale(factor, factor).map(windowregion::regionFromRects(storedRects()));
    QCOMPARE(shape, rectsOf(device));

    const QImage picture = committedPicture(TCoolForm::pictureVariant(skin->pictureSource(), factor));
    QCOMPARE(picture.size(), QSize(qCeil(647 * factor), qCeil(400 * factor)));
    QCOMPARE(breaksOutlineRule(picture, device), QPoint(-1, -1));

    QVERIFY(form.screen()->geometry().contains(form.geometry()));
    QImage shown;
    QTRY_COMPARE((shown = xWindowImage(window, picture.size()), differencesInside(shown, picture, device)), 0);
    if (factor == 2.0) {
        const QImage doubled =
            preparedpicture::fromResource(QStringLiteral(":/skin/skin.bmp")).convertToFormat(QImage::Format_RGB32).scaled(picture.size());
        const int differences = differencesInside(shown, doubled, device);
        QVERIFY2(differences > 50000, qPrintable(QString::number(differences)));
    }
}

void tst_TCoolFormX11::atOtherFactorsOnLargeScreen_data()
{
    QTest::addColumn<QString>("factor");
    for (const char* factor : screenfactors::kNames)
        if (qstrcmp(factor, "1") != 0)
            QTest::newRow(factor) << QString::fromLatin1(factor);
}

// The window does not fit a 1280 x 1024 screen at factor 2: a screen of
// 2560 x 2048 without a window manager, for a process at each factor.
void tst_TCoolFormX11::atOtherFactorsOnLargeScreen()
{
    QFETCH(QString, factor);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("2560x2048x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForStarted());
    QByteArray display;
    QTRY_VERIFY_WITH_TIMEOUT((display += xvfb.readAllStandardOutput()).endsWith('\n'), 10000);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("shapeAndImageFollowTheScreenFactor")});
    const bool finished = child.waitForFinished(120000);
    xvfb.terminate();
    xvfb.waitForFinished();
    QVERIFY(finished);
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : tst_TCoolFormX11::shapeAndImageFollowTheScreenFactor()"), output.constData());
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

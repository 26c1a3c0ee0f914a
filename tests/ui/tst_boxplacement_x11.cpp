// SPDX-License-Identifier: MIT
// Where boxes appear under a real window manager, at the scale factor the
// process is given (QT_SCALE_FACTOR): message boxes centred over the window
// that owns them, the about box centred on the work area, each by its frame
// as the X server has it.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/fpenv.h"
#include "platform/messagebox.h"
#include "platform/placement.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "ui/AboutBox.h"

namespace {

// A second connection to the X server: what another program sees.
struct OtherClient {
    Display* display = XOpenDisplay(nullptr);
    ~OtherClient()
    {
        if (display)
            XCloseDisplay(display);
    }
};

// Up to four CARDINALs of a property, if it is set.
std::optional<std::array<long, 4>> cardinals(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success || !data)
        return std::nullopt;
    std::array<long, 4> values{};
    const bool whole = format == 32 && count == 4;
    if (whole)
        std::copy_n(reinterpret_cast<const long*>(data), 4, values.begin());
    XFree(data);
    return whole ? std::optional(values) : std::nullopt;
}

// The frame of a top-level window in the X server's pixels: its client area
// on the root window grown by the frame the window manager says it drew.
QRect deviceFrame(const QWidget* widget)
{
    OtherClient x;
    const auto window = Window(widget->windowHandle()->winId());
    XWindowAttributes attributes{};
    int left = 0, top = 0;
    Window child = 0;
    if (!x.display || !XGetWindowAttributes(x.display, window, &attributes)
        || !XTranslateCoordinates(x.display, window, DefaultRootWindow(x.display), 0, 0, &left, &top, &child))
        return {};
    const QRect client(left, top, attributes.width, attributes.height);
    const auto extents = cardinals(x.display, window, "_NET_FRAME_EXTENTS").value_or(std::array<long, 4>{});
    return client.marginsAdded(QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])));
}

// The work area in the X server's pixels, as the window manager announces it.
QRect deviceWorkArea()
{
    OtherClient x;
    const Window root = DefaultRootWindow(x.display);
    if (const auto area = cardinals(x.display, root, "_NET_WORKAREA"))
        return QRect(int((*area)[0]), int((*area)[1]), int((*area)[2]), int((*area)[3]));
    return QRect(0, 0, DisplayWidth(x.display, DefaultScreen(x.display)),
                 DisplayHeight(x.display, DefaultScreen(x.display)));
}

QPointF centreOf(const QRect& r)
{
    return QPointF(r.x() + r.width() / 2.0, r.y() + r.height() / 2.0);
}

// Within one logical pixel (positions are whole logical pixels) and the half
// device pixel of an odd difference of sizes, on each axis.
void verifyCentredOn(const QRect& frame, const QPointF& centre, qreal ratio)
{
    const QPointF offset = centreOf(frame) - centre;
    const qreal tolerance = ratio + 0.5;
    QVERIFY2(std::abs(offset.x()) <= tolerance && std::abs(offset.y()) <= tolerance,
             qPrintable(QStringLiteral("at %1x the frame %2x%3+%4+%5 stands (%6, %7) device pixels off centre")
                            .arg(ratio).arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                            .arg(offset.x()).arg(offset.y())));
}

// The frame is known once the window manager has framed the window and said so.
bool framed(const QWidget* window)
{
    return QTest::qWaitFor([window] { return deviceFrame(window).size() != window->windowHandle()->size()
                                                                               * window->devicePixelRatio(); });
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
    // A null owner: the calculator where the program puts it, centred on the desktop.
    QTest::newRow("short text over the calculator") << QRect() << "Division par z\u00e9ro.";
    QTest::newRow("many lines over the calculator") << QRect() << QString(QStringLiteral("1\n")).repeated(1500);
    // Centred over an owner near a corner would leave the screen: kept on it.
    QTest::newRow("owner in the top left corner") << QRect(0, 0, 120, 80) << "Division par z\u00e9ro.";
}

void tst_BoxPlacement::messageBoxOverItsOwner()
{
    QFETCH(QRect, owner);
    QFETCH(QString, text);
    const QRect desktop(QPoint(0, 0), QGuiApplication::primaryScreen()->virtualSize());
    if (owner.isNull())
        owner = centredFrame(QSize(648, 400), desktop, desktop);
    // Borderless as the calculator is.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(owner);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.frameGeometry(), owner);

    QRect frame;
    QRect ownerFrame;
    qreal ratio = 0;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(framed(box));
        QTest::qWait(100);
        frame = deviceFrame(box);
        ownerFrame = deviceFrame(&window);
        ratio = box->devicePixelRatio();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtMessageBoxService().show(text.toStdString(), "Calc Velmo", MessageIcon::Error);
    QVERIFY(!frame.isNull());
    const QRect area = deviceWorkArea();
    QVERIFY2(area.contains(frame), "the box lies on the screen");
    // Where centring leaves the area, the frame is kept inside it, at its edge.
    const QRect expected = centredFrame(frame.size(), ownerFrame, area);
    verifyCentredOn(frame, centreOf(expected), ratio);
}

void tst_BoxPlacement::aboutBoxCentredByItsFrame()
{
    RecordingBoxes boxes;
    FakeFigures figures;
    RecordingWebPages webPages;
    TAboutBox box(nullptr, {boxes, figures, webPages});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(framed(&box));
    QTest::qWait(100);
    const QRect frame = deviceFrame(&box);
    QVERIFY2(frame.height() > box.height() * box.devicePixelRatio() + 10,
             "the window manager gave the box a title bar");
    verifyCentredOn(frame, centreOf(deviceWorkArea()), box.devicePixelRatio());
}

QTEST_MAIN(tst_BoxPlacement)
#include "tst_boxplacement_x11.moc"

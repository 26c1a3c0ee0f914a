// SPDX-License-Identifier: MIT
// The help viewer on a real X server with openbox: placement, ownership, closing keys, a window destroyed from outside.
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "platform/help/helpviewer.h"

namespace {

const std::string kHelpFile = VELMO_HELP_FILE;

// A second connection to the X server, as another program has.
struct OtherClient {
    Display* display = XOpenDisplay(nullptr);
    ~OtherClient()
    {
        if (display)
            XCloseDisplay(display);
    }
};

Window xWindow(const QWidget* widget)
{
    return Window(widget->windowHandle()->winId());
}

// WM_TRANSIENT_FOR of the window, or 0.
Window transientFor(const QWidget* widget)
{
    OtherClient x;
    Window owner = 0;
    if (!x.display || !XGetTransientForHint(x.display, xWindow(widget), &owner))
        return 0;
    return owner;
}

bool viewable(Window window)
{
    OtherClient x;
    XWindowAttributes attributes{};
    return x.display && XGetWindowAttributes(x.display, window, &attributes) && attributes.map_state == IsViewable;
}

// The calculator as the window manager sees it: a frameless window, where
// the program shows its own (centred on 1280 x 1024) unless told.
std::unique_ptr<QWidget> calculator(QPoint at = QPoint(316, 312))
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setGeometry(QRect(at, QSize(648, 400)));
    window->show();
    window->activateWindow();
    return window;
}

// The least the viewer shows: its contents beside some twenty lines of a topic.
constexpr QSize kReadable(600, 440);

QString describe(const QRect& r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

qint64 areaOf(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The viewer's frame once the window manager has framed it.
QRect shownFrame(QWidget* viewer)
{
    if (!QTest::qWaitForWindowExposed(viewer) || !QTest::qWaitFor([viewer] {
            return viewer->frameGeometry() != viewer->geometry();
        }))
        return {};
    QTest::qWait(200);
    return viewer->frameGeometry();
}

} // namespace

class tst_HelpViewerX11 : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void opensBesideTheCalculator_data();
    void opensBesideTheCalculator();
    void readableOverACentredCalculator();
    void sameFrameEachTime();
    void ownedByTheWindowThatAsks();
    void closingKeys_data();
    void closingKeys();
    void destroyedWindowOpensAgain();
};

void tst_HelpViewerX11::cleanup()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

void tst_HelpViewerX11::opensBesideTheCalculator_data()
{
    QTest::addColumn<bool>("owned");
    QTest::newRow("by F1, without owner") << false;
    QTest::newRow("by the button, owned") << true;
}

// The calculator at the screen's left edge leaves room on its right.
void tst_HelpViewerX11::opensBesideTheCalculator()
{
    QFETCH(bool, owned);
    const auto main = calculator(QPoint(0, 312));
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QWidget* viewer = HtmlHelpA(owned ? main.get() : nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    const QRect frame = shownFrame(viewer);
    QVERIFY(!frame.isNull());
    QVERIFY2(!frame.intersects(main->frameGeometry()), qPrintable(describe(frame)));
    QVERIFY(main->screen()->availableGeometry().contains(frame));
    QVERIFY2(viewer->width() >= kReadable.width() && viewer->height() >= kReadable.height(),
             qPrintable(describe(viewer->geometry())));
    QCOMPARE(viewer->screen(), main->screen());
}

// No side of the centred calculator has room to read in: the viewer keeps a
// readable size and covers only a corner of the calculator.
void tst_HelpViewerX11::readableOverACentredCalculator()
{
    const auto main = calculator();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QWidget* viewer = HtmlHelpA(main.get(), kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    const QRect frame = shownFrame(viewer);
    QVERIFY(!frame.isNull());
    QVERIFY2(viewer->width() >= kReadable.width() && viewer->height() >= kReadable.height(),
             qPrintable(describe(viewer->geometry())));
    QVERIFY(main->screen()->availableGeometry().contains(frame));
    const QRect calculatorFrame = main->frameGeometry();
    QVERIFY2(areaOf(frame.intersected(calculatorFrame)) * 5 <= areaOf(calculatorFrame),
             qPrintable(QStringLiteral("%1 covers more than a fifth of the calculator").arg(describe(frame))));
}

// The first viewer of a run and every later one: the same frame, at the same place.
void tst_HelpViewerX11::sameFrameEachTime()
{
    const auto main = calculator();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QWidget* viewer = HtmlHelpA(main.get(), kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    const QRect first = shownFrame(viewer);
    QVERIFY(!first.isNull());
    viewer->close();
    QTRY_VERIFY(!viewer->isVisible());
    QCOMPARE(HtmlHelpA(main.get(), kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr), viewer);
    const QRect again = shownFrame(viewer);
    QVERIFY2(again == first, qPrintable(describe(first) + QStringLiteral(" then ") + describe(again)));
}

void tst_HelpViewerX11::ownedByTheWindowThatAsks()
{
    const auto main = calculator();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QWidget* owned = HtmlHelpA(main.get(), kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(owned));
    QTRY_COMPARE(transientFor(owned), xWindow(main.get()));

    // Asked for again by F1, it belongs to no window.
    QWidget* free = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(free));
    QTRY_COMPARE(transientFor(free), Window(0));
}

void tst_HelpViewerX11::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

void tst_HelpViewerX11::closingKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!viewer->isVisible());

    // It opens again, on the same topic.
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr), viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
}

// Another client destroys the viewer's X window: help still opens, in a new
// window that the X server shows.
void tst_HelpViewerX11::destroyedWindowOpensAgain()
{
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const Window destroyed = xWindow(viewer);
    {
        OtherClient x;
        QVERIFY(x.display);
        XDestroyWindow(x.display, destroyed);
        XSync(x.display, False);
    }
    QTest::qWait(300);

    QWidget* again = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(again);
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QVERIFY(xWindow(again) != destroyed);
    QTRY_VERIFY(viewable(xWindow(again)));
}

QTEST_MAIN(tst_HelpViewerX11)
#include "tst_helpviewer_x11.moc"

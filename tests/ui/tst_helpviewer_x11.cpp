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

#include "platform/helpviewer.h"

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

// The calculator as the window manager sees it: a frameless window where the
// program shows its own.
std::unique_ptr<QWidget> calculator()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setGeometry(316, 312, 648, 400);
    window->show();
    window->activateWindow();
    return window;
}

} // namespace

class tst_HelpViewerX11 : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void opensBesideTheCalculator_data();
    void opensBesideTheCalculator();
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

void tst_HelpViewerX11::opensBesideTheCalculator()
{
    QFETCH(bool, owned);
    const auto main = calculator();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QWidget* viewer = HtmlHelpA(owned ? main.get() : nullptr, kHelpFile, HH_HELP_CONTEXT, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const QRect screen = main->screen()->availableGeometry();
    // The frame is known once the window manager has framed the window.
    QTRY_VERIFY(viewer->frameGeometry() != viewer->geometry());
    QTest::qWait(200);
    const QRect frame = viewer->frameGeometry();
    QVERIFY2(!frame.intersects(main->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(screen.contains(frame));
    QCOMPARE(viewer->screen(), main->screen());
}

void tst_HelpViewerX11::ownedByTheWindowThatAsks()
{
    const auto main = calculator();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QWidget* owned = HtmlHelpA(main.get(), kHelpFile, HH_HELP_CONTEXT, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(owned));
    QTRY_COMPARE(transientFor(owned), xWindow(main.get()));

    // Asked for again by F1, it belongs to no window.
    QWidget* free = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1000);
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
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1000);
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!viewer->isVisible());

    // It opens again, on the same topic.
    QCOMPARE(HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1000), viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
}

// Another client destroys the viewer's X window: help still opens, in a new
// window that the X server shows.
void tst_HelpViewerX11::destroyedWindowOpensAgain()
{
    QWidget* viewer = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const Window destroyed = xWindow(viewer);
    {
        OtherClient x;
        QVERIFY(x.display);
        XDestroyWindow(x.display, destroyed);
        XSync(x.display, False);
    }
    QTest::qWait(300);

    QWidget* again = HtmlHelpA(nullptr, kHelpFile, HH_HELP_CONTEXT, 1000);
    QVERIFY(again);
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QVERIFY(xWindow(again) != destroyed);
    QTRY_VERIFY(viewable(xWindow(again)));
}

QTEST_MAIN(tst_HelpViewerX11)
#include "tst_helpviewer_x11.moc"

// SPDX-License-Identifier: MIT
// The X11 room's toolkit on the fixture's X server: atoms by name, replies with their errors,
// and the compositor watch of the application that runs now, not of the first one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/x11/atoms.h"
#include "platform/x11/compositedshape.h"
#include "platform/x11/connection.h"
#include "platform/x11/xcbreply.h"

extern char** environ;

namespace {

x11::OwnConnection connectToDisplay()
{
    x11::OwnConnection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
        ADD_FAILURE() << "no X server at DISPLAY";
    return c;
}

TEST(X11Atoms, SeveralInOneRoundTripAsOneByOne)
{
    const x11::OwnConnection c = connectToDisplay();
    // Atoms the protocol predefines, and names of ours the server makes on the first ask.
    const auto found =
        x11::atoms(c.get(), {"PRIMARY", "STRING", "WM_TRANSIENT_FOR", "VELMO_TEST_ONE", "VELMO_TEST_TWO"});
    EXPECT_EQ(found[0], XCB_ATOM_PRIMARY);
    EXPECT_EQ(found[1], XCB_ATOM_STRING);
    EXPECT_EQ(found[2], XCB_ATOM_WM_TRANSIENT_FOR);
    EXPECT_NE(found[3], XCB_ATOM_NONE);
    EXPECT_NE(found[3], found[4]);
    EXPECT_EQ(x11::atom(c.get(), "VELMO_TEST_ONE"), found[3]);
    EXPECT_EQ(x11::atom(c.get(), "VELMO_TEST_TWO"), found[4]);
}

TEST(X11Replies, ErrorTakenBesideTheReply)
{
    const x11::OwnConnection c = connectToDisplay();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    const auto root = x11::answer(c.get(), xcb_get_geometry_reply, xcb_get_geometry(c.get(), screen->root));
    ASSERT_TRUE(root.reply);
    EXPECT_FALSE(root.error);
    EXPECT_EQ(root.reply->width, screen->width_in_pixels);
    // An id no client has made: the server's error comes instead of a reply.
    const auto none = x11::answer(c.get(), xcb_get_geometry_reply, xcb_get_geometry(c.get(), 0x1));
    EXPECT_FALSE(none.reply);
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->error_code, XCB_DRAWABLE);
    EXPECT_FALSE(x11::reply(c.get(), xcb_get_geometry_reply, xcb_get_geometry(c.get(), 0x1)));
}

// The window's shape of kind as a region, in device pixels (factor 1 here).
QRegion shapeOf(xcb_connection_t* c, xcb_window_t window, xcb_shape_sk_t kind)
{
    const auto rects = x11::reply(c, xcb_shape_get_rectangles_reply, xcb_shape_get_rectangles(c, window, kind));
    QRegion region;
    if (!rects)
        return region;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(rects.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(rects.get()); ++i)
        region += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
    return region;
}

bool compositorOwnsScreen(xcb_connection_t* c)
{
    const auto owner = x11::reply(c, xcb_get_selection_owner_reply,
                                  xcb_get_selection_owner(c, x11::atom(c, "_NET_WM_CM_S0")));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// A compositing manager of the test's own, ended with the test.
struct Compositor {
    pid_t pid = 0;
    Compositor()
    {
        char name[] = "xcompmgr";
        char* argv[] = {name, nullptr};
        if (posix_spawnp(&pid, name, nullptr, nullptr, argv, environ) != 0)
            pid = 0;
    }
    ~Compositor() { stop(); }
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }
};

// A shaped translucent top-level window, as the skin is, its shapes kept by followCompositor.
struct ShapedWindow {
    const QRegion mask = QRegion(0, 0, 60, 60) + QRegion(0, 60, 30, 40);
    QWidget widget;
    ShapedWindow()
    {
        widget.setWindowFlags(Qt::FramelessWindowHint);
        widget.setAttribute(Qt::WA_TranslucentBackground);
        widget.setFixedSize(60, 100);
        widget.setMask(mask);
        x11::followCompositor(&widget);
        widget.show();
    }
    xcb_window_t id() const { return xcb_window_t(widget.windowHandle()->winId()); }
};

TEST(X11CompositorWatch, FollowsTheApplicationThatRunsNow)
{
    int argc = 1;
    char name[] = "test_x11toolkit";
    char* argv[] = {name, nullptr};
    const x11::OwnConnection c = connectToDisplay();
    ASSERT_FALSE(compositorOwnsScreen(c.get())) << "a compositing manager runs already";
    {
        // The first application watches its connection, then goes with it.
        QApplication first(argc, argv);
        ShapedWindow window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.widget));
    }
    Compositor compositor;
    ASSERT_GT(compositor.pid, 0) << "xcompmgr does not start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return compositorOwnsScreen(c.get()); }, 30000))
        << "awaited xcompmgr holding _NET_WM_CM_S0";

    QApplication second(argc, argv);
    ShapedWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.widget));
    const QRegion whole(0, 0, 60, 100);
    QRegion bounding, input;
    const auto shapes = [&](const QRegion& wantBounding, const QRegion& wantInput) {
        return QTest::qWaitFor([&] {
            bounding = shapeOf(c.get(), window.id(), XCB_SHAPE_SK_BOUNDING);
            input = shapeOf(c.get(), window.id(), XCB_SHAPE_SK_INPUT);
            return bounding == wantBounding && input == wantInput;
        }, 30000);
    };
    // Composited: the bounding shape lifted, the input shape the outline.
    EXPECT_TRUE(shapes(whole, window.mask)) << "awaited the composited shapes; bounding " << bounding.rectCount()
                                            << " rectangles of " << bounding.boundingRect().width() << "x"
                                            << bounding.boundingRect().height() << ", input " << input.rectCount();
    // The compositing manager gone: the outline cuts the window again (this application's
    // connection tells, through the XFixes selection events it watches).
    compositor.stop();
    EXPECT_TRUE(shapes(window.mask, whole)) << "awaited the outline as the bounding shape; bounding "
                                            << bounding.rectCount() << " rectangles, input " << input.rectCount();
}

} // namespace

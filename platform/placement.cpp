// SPDX-License-Identifier: MIT
// Window centring by frame; on X11 the window manager is asked for the frame before the window is mapped.
#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Keeps start + length inside [low, low + room); a length beyond room keeps low.
int clampInto(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The four CARDINALs of _NET_FRAME_EXTENTS (left, right, top, bottom), if set.
std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Sends _NET_REQUEST_FRAME_EXTENTS and waits a moment for the window manager
// to set _NET_FRAME_EXTENTS on the unmapped window.
std::optional<QMargins> askWindowManager(xcb_connection_t* connection, xcb_window_t window)
{
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE
        || !supportedByWindowManager(connection, geometry->root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers within a few milliseconds; 40 x 5 ms bounds
    // the wait when it does not.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (const std::optional<QMargins> margins = frameExtents(connection, window, extents))
            return margins;
        QThread::msleep(5);
    }
    return std::nullopt;
}

} // namespace

QRect keptInside(const QRect& frame, const QRect& area)
{
    return {QPoint(clampInto(frame.left(), frame.width(), area.left(), area.width()),
                   clampInto(frame.top(), frame.height(), area.top(), area.height())),
            frame.size()};
}

QRect centredFrame(QSize frameSize, const QRect& over, const QRect& area)
{
    // Whole pixels: an odd difference of sizes leaves the extra pixel after.
    const QPoint offset((over.width() - frameSize.width()) / 2, (over.height() - frameSize.height()) / 2);
    return keptInside(QRect(over.topLeft() + offset, frameSize), area);
}

QMargins expectedFrameMargins(QWidget* window)
{
    window->winId();  // the native window, with the flags the frame depends on
    QWindow* handle = window->windowHandle();
    if (!handle || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (handle->isExposed() || !handle->frameMargins().isNull())
        return handle->frameMargins();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    return askWindowManager(x11->connection(), static_cast<xcb_window_t>(handle->winId())).value_or(QMargins());
}

void centreWindow(QWidget* window, const QWidget* owner)
{
    const QWidget* over = owner && owner->window()->isVisible() ? owner->window() : nullptr;
    const QScreen* screen = over ? over->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = expectedFrameMargins(window);
    const QRect frame = centredFrame(window->size().grownBy(margins), over ? over->frameGeometry() : area, area);
    // setGeometry places the client area, inside the frame.
    window->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
}

// SPDX-License-Identifier: MIT
// _NET_REQUEST_FRAME_EXTENTS and the PropertyNotify that answers it, on a connection of our own.
#include "platform/x11/frameextents.h"

#include <QWindow>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/x11/atoms.h"
#include "platform/x11/connection.h"
#include "platform/x11/xcbreply.h"

namespace x11 {

namespace {

// The window manager answers within milliseconds; this bounds the wait when it does not.
constexpr std::chrono::milliseconds kAnswerTime(200);

// The toolkit reads its own connection's events on a thread of its own, so
// an event awaited there could only be spun for. Ours, to the toolkit's
// display, is waited on with poll(); it is opened anew when the toolkit's
// display is another or the connection has broken.
xcb_connection_t* ownConnection()
{
    static std::string display;
    static OwnConnection connection;
    const std::string wanted = toolkitDisplayName();
    if (wanted == display && (!connection || !xcb_connection_has_error(connection.get())))
        return connection.get();
    connection.reset();
    display = wanted;
    if (!display.empty()) {
        connection.reset(xcb_connect(display.c_str(), nullptr));
        if (xcb_connection_has_error(connection.get()))
            connection.reset();
    }
    return connection.get();
}

// The four CARDINALs of _NET_FRAME_EXTENTS (left, right, top, bottom), if set.
std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> property = reply(
        connection, xcb_get_property_reply, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    // Any CARDINAL may come; X coordinates are 16-bit, so more is no frame.
    const auto side = [](std::uint32_t pixels) { return int(std::min<std::uint32_t>(pixels, 32767)); };
    return QMargins(side(v[0]), side(v[2]), side(v[1]), side(v[3]));
}

bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                              xcb_atom_t wanted)
{
    const Reply<xcb_get_property_reply_t> property = reply(
        connection, xcb_get_property_reply, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096));
    if (!property || property->format != 32)
        return false;
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    const int count = xcb_get_property_value_length(property.get()) / 4;
    return std::find(listed, listed + count, wanted) != listed + count;
}

void selectPropertyChanges(xcb_connection_t* connection, xcb_window_t window, bool on)
{
    const std::uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

// Waits until the X server reports that property of window changed, or the time is up.
void awaitPropertyChange(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    for (;;) {
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && notify->window == window
                && notify->atom == property)
                return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (left <= 0 || xcb_connection_has_error(connection) || poll(&readable, 1, int(left)) <= 0)
            return;
    }
}

} // namespace

std::optional<QMargins> askedFrameExtents(const QWindow* window)
{
    if (!window || !window->handle())
        return std::nullopt;
    xcb_connection_t* connection = ownConnection();
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const Reply<xcb_get_geometry_reply_t> geometry =
        reply(connection, xcb_get_geometry_reply, xcb_get_geometry(connection, id));
    if (!geometry)
        return std::nullopt;
    const auto [request, extents, supported] =
        atoms(connection, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE
        || !supportedByWindowManager(connection, geometry->root, supported, request))
        return std::nullopt;

    // Selected before the first read: an answer set in between still reports itself.
    selectPropertyChanges(connection, id, true);
    std::optional<QMargins> margins = frameExtents(connection, id, extents);
    if (!margins) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = request;
        xcb_send_event(connection, 0, geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        awaitPropertyChange(connection, id, extents);
        margins = frameExtents(connection, id, extents);
    }
    selectPropertyChanges(connection, id, false);
    xcb_flush(connection);
    if (!margins)
        return std::nullopt;
    // The X server counts device pixels; the toolkit places windows in logical ones.
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](int pixels) { return int(std::lround(pixels / ratio)); };
    return QMargins(logical(margins->left()), logical(margins->top()), logical(margins->right()),
                    logical(margins->bottom()));
}

} // namespace x11

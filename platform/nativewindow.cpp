// SPDX-License-Identifier: MIT
// X11 window checks and properties through the toolkit's xcb connection.
#include "platform/nativewindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

// Talks to the X server over the toolkit's own xcb connection, either to ask whether a window
// still exists or to write a property on it. Off X11, or while a widget has no window handle, both
// functions return without sending a request.
bool nativeWindowLost(const QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!window || !widget->testAttribute(Qt::WA_WState_Created) || !x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    xcb_generic_error_t* error = nullptr;
    // The reply call blocks for a round trip, and only its error matters here. A broken connection
    // can give neither reply nor error, which then reads as not lost.
    std::free(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), &error));
    const bool lost = error != nullptr;
    std::free(error);
    return lost;
}

void setTransientFor(const QWidget* widget, const QWidget* owner)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* window = widget->windowHandle();
    const QWindow* ownerWindow = owner->window()->windowHandle();
    if (!x11 || !x11->connection() || !window || !ownerWindow)
        return;
    xcb_connection_t* connection = x11->connection();
    const auto ownerId = xcb_window_t(ownerWindow->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    // xcb buffers requests, so without the flush the property could wait unsent.
    xcb_flush(connection);
}


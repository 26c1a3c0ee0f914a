// SPDX-License-Identifier: MIT
// WM_TRANSIENT_FOR through the toolkit's xcb connection.
#include "platform/x11/transientfor.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

// Does nothing unless the toolkit has an X11 connection and both windows have handles; owner may
// be a child, as its top-level window is used, while widget's own handle is taken.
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
    // xcb queues requests in its output buffer, where this one could otherwise wait.
    xcb_flush(connection);
}

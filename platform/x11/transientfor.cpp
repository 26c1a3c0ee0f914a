// SPDX-License-Identifier: MIT
// WM_TRANSIENT_FOR through the toolkit's xcb connection.
#include "platform/x11/transientfor.h"

#include <QWidget>
#include <QWindow>

#include "platform/x11/connection.h"

// Overwrites the property with one window id, that of the top-level window holding owner, and
// changes nothing when the connection or either window handle is null.
void x11::setTransientFor(const QWidget* widget, const QWidget* owner)
{
    xcb_connection_t* connection = toolkitConnection();
    const QWindow* window = widget->windowHandle();
    const QWindow* ownerWindow = owner->window()->windowHandle();
    if (!connection || !window || !ownerWindow)
        return;
    const auto ownerId = xcb_window_t(ownerWindow->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    // xcb only queues the request; without this flush it could stay unsent until something else
    // flushes the connection.
    xcb_flush(connection);
}

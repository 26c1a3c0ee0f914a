// SPDX-License-Identifier: MIT
// xcb_query_pointer on the toolkit's connection.
#include "platform/x11/pointerbutton.h"

#include "platform/x11/connection.h"
#include "platform/x11/xcbreply.h"

// Waits one round trip for the server's pointer state; no connection or no reply gives nothing,
// rather than false.
std::optional<bool> x11::leftButtonDown()
{
    xcb_connection_t* c = toolkitConnection();
    if (!c)
        return std::nullopt;
    // Any screen's root will do: the button mask in the reply does not depend on it.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const Reply<xcb_query_pointer_reply_t> pointer =
        reply(c, xcb_query_pointer_reply, xcb_query_pointer(c, screen->root));
    if (!pointer)
        return std::nullopt;
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

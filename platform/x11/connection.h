// SPDX-License-Identifier: MIT
// The toolkit's X connection and display, and connections of our own to the same display.
#pragma once

#include <memory>
#include <string>

#include <xcb/xcb.h>

namespace x11 {

// The toolkit's xcb connection, the one its windows live on; null when the toolkit is not on
// X11 (or there is no application object).
xcb_connection_t* toolkitConnection();

// The toolkit's display name (the -display argument or DISPLAY, as the toolkit opened it);
// empty when the toolkit is not on X11.
std::string toolkitDisplayName();

struct Disconnect {
    void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
};

// A connection of our own, for events the toolkit's connection would take from us or for
// waits the toolkit's thread must not see. Disconnected with it, in error too, as libxcb asks.
using OwnConnection = std::unique_ptr<xcb_connection_t, Disconnect>;

} // namespace x11

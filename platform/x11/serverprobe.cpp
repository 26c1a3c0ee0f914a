// SPDX-License-Identifier: MIT
// The X server probe: one xcb connection, asked in a child process under a deadline, since
// xcb_connect waits without limit for the setup reply.
#include "platform/x11/serverprobe.h"

#include <cstdlib>

#include <xcb/xcb.h>

#include "platform/boundedprobe.h"

bool xServerAnswers(const std::string& display, std::chrono::milliseconds deadline)
{
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    if (name == nullptr || *name == '\0')
        return false;
    return answersWithin(deadline, [name] {
        xcb_connection_t* connection = xcb_connect(name, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection); // also required for a connection in error
        return ok;
    });
}

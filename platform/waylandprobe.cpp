// SPDX-License-Identifier: MIT
// The Wayland probe: a connection and one round trip, asked in a child process under a
// deadline, since wl_display_roundtrip waits without limit.
#include "platform/waylandprobe.h"

#include <wayland-client-core.h>

#include "platform/boundedprobe.h"

bool compositorAnswers(std::chrono::milliseconds deadline)
{
    return answersWithin(deadline, [] {
        wl_display* display = wl_display_connect(nullptr);
        if (display == nullptr)
            return false;
        const bool ok = wl_display_roundtrip(display) >= 0;
        wl_display_disconnect(display);
        return ok;
    });
}

// SPDX-License-Identifier: MIT
// The Wayland probe: a connection and one round trip, asked in a child process under a
// deadline, since wl_display_roundtrip waits without limit.
#include "platform/waylandprobe.h"

#include <cstdlib>

#include <wayland-client-core.h>

#include "platform/boundedprobe.h"

bool compositorAnswers(std::chrono::milliseconds deadline)
{
    // A connection the compositor made and handed over is the toolkit's to use, once: a probe
    // speaking on it would leave its replies for the toolkit to read.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr && *handed != '\0')
        return true;
    return answersWithin(deadline, [] {
        wl_display* display = wl_display_connect(nullptr);
        if (display == nullptr)
            return false;
        const bool ok = wl_display_roundtrip(display) >= 0;
        wl_display_disconnect(display);
        return ok;
    });
}

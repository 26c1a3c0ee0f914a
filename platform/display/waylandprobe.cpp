// SPDX-License-Identifier: MIT
// The Wayland probe: a connection and one round trip, asked in a child process under a
// deadline, since wl_display_roundtrip waits without limit. libwayland-client is opened in
// the child too, under the same deadline (its constructors run at the opening), and never in
// this process: the toolkit's plug-in links its own.
#include "platform/display/waylandprobe.h"

#include <cstdlib>

#include <wayland-client-core.h>

#include "platform/display/boundedprobe.h"
#include "platform/sharedlibrary.h"

namespace {

struct WaylandFunctions {
    decltype(&::wl_display_connect) connect;
    decltype(&::wl_display_roundtrip) roundtrip;
    decltype(&::wl_display_disconnect) disconnect;
};

bool bindWayland(SymbolBinder& bind, WaylandFunctions& f)
{
    return bind(f.connect, "wl_display_connect") && bind(f.roundtrip, "wl_display_roundtrip") &&
           bind(f.disconnect, "wl_display_disconnect");
}

const WaylandFunctions* libwayland()
{
    static SharedLibrary<WaylandFunctions> library(VELMO_WAYLAND_CLIENT_SONAME, bindWayland);
    return library.functions();
}

} // namespace

ProbeAnswer compositorAnswers(std::chrono::milliseconds deadline)
{
    // A connection the compositor made and handed over is the toolkit's to use, once: a probe
    // speaking on it would leave its replies for the toolkit to read.
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed != nullptr && *handed != '\0')
        return {true, 0};
    return answersWithin(deadline, [] {
        // Without the library no compositor can be reached.
        const WaylandFunctions* wayland = libwayland();
        if (wayland == nullptr)
            return false;
        wl_display* display = wayland->connect(nullptr);
        if (display == nullptr)
            return false;
        const bool ok = wayland->roundtrip(display) >= 0;
        wayland->disconnect(display);
        return ok;
    });
}

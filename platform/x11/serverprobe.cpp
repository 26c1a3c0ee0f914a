// SPDX-License-Identifier: MIT
// The X server probe: one xcb connection, asked in a child process under a deadline, since
// xcb_connect waits without limit for the setup reply, and its setup checked as the toolkit
// will read it.
#include "platform/x11/serverprobe.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace x11 {

namespace {

unsigned card8(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at];
}

// X11 sends in the client's byte order, which libxcb asks for as the machine's own.
unsigned card16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint16_t value;
    __builtin_memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

constexpr std::size_t pad4(std::size_t n)
{
    return (n + 3) / 4 * 4;
}

// Sizes of the reply's parts (X11 protocol, "Connection Setup").
constexpr std::size_t kHeader = 8;       // status, reason length, version, length
constexpr std::size_t kFixed = 32;       // release … max keycode, after the header
constexpr std::size_t kFormat = 8;       // depth, bits per pixel, scanline pad
constexpr std::size_t kScreen = 40;      // root … number of allowed depths
constexpr std::size_t kDepth = 8;        // depth, number of visuals
constexpr std::size_t kVisual = 24;      // visual id … masks

} // namespace

bool setupServesScreen(std::span<const std::uint8_t> setup, int screen)
{
    if (setup.size() < kHeader + kFixed || card8(setup, 0) != 1 || card16(setup, 2) != 11 ||
        kHeader + 4 * std::size_t(card16(setup, 6)) != setup.size())
        return false;
    const std::size_t vendor = card16(setup, 24);
    const unsigned screens = card8(setup, 28);
    const unsigned formats = card8(setup, 29);
    if (screen < 0 || unsigned(screen) >= screens)
        return false;
    std::size_t at = kHeader + kFixed + pad4(vendor) + kFormat * formats;
    for (unsigned s = 0; s < screens; ++s) {
        if (at + kScreen > setup.size())
            return false;
        if (s == unsigned(screen) && (card16(setup, at + 20) == 0 || card16(setup, at + 22) == 0))
            return false;
        const unsigned depths = card8(setup, at + 39);
        at += kScreen;
        for (unsigned d = 0; d < depths; ++d) {
            if (at + kDepth > setup.size())
                return false;
            at += kDepth + kVisual * card16(setup, at + 2);
        }
    }
    return at == setup.size();
}

ProbeAnswer xServerAnswers(const std::string& display, std::chrono::milliseconds deadline)
{
    const char* name = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    if (name == nullptr || *name == '\0')
        return {};
    return answersWithin(deadline, [name] {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(name, &screen);
        bool ok = xcb_connection_has_error(connection) == 0;
        if (ok) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            ok = setupServesScreen({reinterpret_cast<const std::uint8_t*>(setup),
                                    kHeader + 4 * std::size_t(setup->length)},
                                   screen);
        }
        xcb_disconnect(connection); // also required for a connection in error
        return ok;
    });
}

} // namespace x11

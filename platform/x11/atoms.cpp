// SPDX-License-Identifier: MIT
// InternAtom requests and their replies.
#include "platform/x11/atoms.h"

#include <cstdint>

#include "platform/x11/xcbreply.h"

namespace x11 {

// Splits an atom lookup into a queued request and a blocking wait, so several requests can share
// one round trip.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t* c, std::string_view name)
{
    // The length is passed explicitly, so name needs no terminating null, but it must fit in 16
    // bits.
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

// Take each cookie once: libxcb hands its reply over a single time.
xcb_atom_t takeAtom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> found = reply(c, xcb_intern_atom_reply, cookie);
    return found ? found->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    return takeAtom(c, askAtom(c, name));
}

} // namespace x11

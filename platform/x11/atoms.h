// SPDX-License-Identifier: MIT
// Atoms by name: one, or several in one round trip.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <xcb/xcb.h>

namespace x11 {

// Asks for the atom of name, made when the server has none yet, without waiting for it.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t* c, std::string_view name);

// The atom cookie asked for, waited for; XCB_ATOM_NONE on an error or a broken connection.
xcb_atom_t takeAtom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie);

// The atom of name (XCB_ATOM_NONE as takeAtom gives it).
xcb_atom_t atom(xcb_connection_t* c, std::string_view name);

// The atoms of names, in their order, all asked before the first is waited for: one round trip.
template <std::size_t N>
std::array<xcb_atom_t, N> atoms(xcb_connection_t* c, const std::string_view (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = askAtom(c, names[i]);
    std::array<xcb_atom_t, N> found;
    for (std::size_t i = 0; i < N; ++i)
        found[i] = takeAtom(c, cookies[i]);
    return found;
}

} // namespace x11

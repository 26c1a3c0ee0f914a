// SPDX-License-Identifier: MIT
// What libxcb hands over to be freed (replies, events, errors), owned, and a request's reply taken with its error.
#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace x11 {

struct Free {
    void operator()(void* p) const noexcept { std::free(p); }
};

// A reply, event or error of libxcb's, freed with free() as libxcb allocates it.
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// What the server answered to one request: its reply, or the error it sent instead (both null
// when the connection broke).
template <typename T>
struct Answer {
    Reply<T> reply;
    Reply<xcb_generic_error_t> error;
};

// The answer to cookie, waited for with the request's own xcb_*_reply function:
// answer(c, xcb_get_geometry_reply, xcb_get_geometry(c, window)).
template <typename T, typename Cookie>
Answer<T> answer(xcb_connection_t* c, T* (*take)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(take(c, cookie, &error));
    return {std::move(reply), Reply<xcb_generic_error_t>(error)};
}

// The reply alone: null when the server sent an error or the connection broke.
template <typename T, typename Cookie>
Reply<T> reply(xcb_connection_t* c, T* (*take)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie)
{
    return answer(c, take, cookie).reply;
}

} // namespace x11

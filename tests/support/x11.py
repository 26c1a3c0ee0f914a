#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What the tests ask of the X server about the program's windows, through python3-xlib.

    import x11
    x11.client(window)                the client rectangle on the screen: x, y, width, height
    x11.frame(window)                 that rectangle grown by the window manager's frame
    x11.cardinals(window, name)       a property of 32-bit values, as a list
    x11.work_area()                   the root's _NET_WORKAREA (the screen without it)
    x11.shape(window, "bounding")     the rectangles of its bounding or input shape
    x11.screen_pixels(rect)           what the screen shows there, as a function (x, y) -> rgb
    x11.ping(window, seconds)         the seconds the window's program took to answer
                                      _NET_WM_PING, None when it did not within SECONDS
    x11.settled(window)               once the window manager has framed the window and it
                                      stands still (wait.Timeout after 30 s)
    x11.destroy(window)               the window destroyed through this connection
    x11.tap(x, y), x11.drag(x, y, dx, dy)
                                      the pointer driven through XTEST, with exact timing
                                      between press and release

A window is its X id (an int). The same from the shell:

    x11.py shape WINDOW bounding|input  prints the rectangles, "x y width height" a line, in
                                        the server's order
    x11.py ping WINDOW SECONDS          once the program answers, the seconds it took (the
                                        round trip alone, not this process's start); status 1
                                        when no answer came within SECONDS
    x11.py settled WINDOW               returns once the window has its frame and stands still
    x11.py destroy WINDOW               XDestroyWindow, then a round trip
    x11.py tap X Y                      the pointer to (X, Y) on the screen, a left press and
                                        its release at 0 ms (as a touchpad tap gives them),
                                        then the pointer away by (40, 25) in two steps
    x11.py drag X Y DX DY               a left press at (X, Y), the pointer to (X+DX, Y+DY) in
                                        three steps, the release
An error from the X server ends it with status 1 and a line naming the request."""

import os
import select
import sys
import time

from Xlib import X, display as xdisplay, error
from Xlib.ext import shape as xshape, xtest
from Xlib.protocol import event

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wait import Timeout, wait_for  # noqa: E402

_display = None


def display():
    """The one connection of this process, opened when first needed."""
    global _display
    if _display is None:
        try:
            _display = xdisplay.Display()
        except error.DisplayError as failure:
            sys.exit(f"FAIL: cannot open the X display: {failure}")
    return _display


def root():
    return display().screen().root


def window_of(window):
    return display().create_resource_object("window", int(window))


def atom(name):
    return display().intern_atom(name)


def cardinals(window, name):
    """A property of 32-bit values, as a list (empty when the window has none)."""
    got = window_of(window).get_full_property(atom(name), X.AnyPropertyType)
    return list(got.value) if got is not None and got.format == 32 else []


def client(window):
    """The window's client rectangle on the screen: x, y, width, height."""
    place = root().translate_coords(window_of(window), 0, 0)
    geometry = window_of(window).get_geometry()
    return place.x, place.y, geometry.width, geometry.height


def frame(window):
    """The client rectangle grown by the frame the window manager says it drew."""
    x, y, w, h = client(window)
    left, right, top, bottom = (cardinals(window, "_NET_FRAME_EXTENTS") + [0, 0, 0, 0])[:4]
    return x - left, y - top, w + left + right, h + top + bottom


def work_area():
    area = cardinals(root().id, "_NET_WORKAREA")
    if len(area) < 4:
        geometry = root().get_geometry()
        return 0, 0, geometry.width, geometry.height
    return tuple(area[:4])


SHAPES = {"bounding": xshape.SK.Bounding, "input": xshape.SK.Input}


def shape(window, kind="bounding"):
    """The rectangles (x, y, width, height) of the window's bounding or input shape."""
    reply = window_of(window).shape_get_rectangles(SHAPES[kind])
    return [(r.x, r.y, r.width, r.height) for r in reply.rectangles]


def screen_pixels(rect):
    """What the screen shows in rect, as a function (x, y) -> (r, g, b) in rect's coordinates."""
    x, y, w, h = rect
    image = root().get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    bits = next(f.bits_per_pixel for f in display().display.info.pixmap_formats if f.depth == image.depth)
    if bits != 32:
        raise ValueError(f"a screen of {bits} bits per pixel")
    data = image.data
    stride = len(data) // h

    def pixel(px, py):
        b, g, r = data[py * stride + 4 * px: py * stride + 4 * px + 3]
        return r, g, b
    return pixel


def ping(window, seconds):
    """Sends the window the window manager's _NET_WM_PING and waits for the answer the
    toolkit sends to the root window: the seconds from the request to the answer, or None
    when none came within SECONDS."""
    d = display()
    root().change_attributes(event_mask=X.StructureNotifyMask)
    ping_atom = atom("_NET_WM_PING")
    stamp = int(time.time() * 1000) & 0x7FFFFFFF  # a positive 32-bit value, as the toolkit sends it back
    message = event.ClientMessage(window=window_of(window), client_type=atom("WM_PROTOCOLS"),
                                  data=(32, [ping_atom, stamp, int(window), 0, 0]))
    refused = error.CatchError()
    sent = time.monotonic()
    d.send_event(window_of(window), message, event_mask=0, onerror=refused)
    d.sync()
    if refused.get_error():
        raise refused.get_error()
    deadline = sent + seconds
    while True:
        while d.pending_events():
            got = d.next_event()
            if got.type == X.ClientMessage and list(got.data[1][:3]) == [ping_atom, stamp, int(window)]:
                return time.monotonic() - sent
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        select.select([d.fileno()], [], [], left)


def settled(window):
    """Returns once two readings a poll apart agree, with the frame's extents set."""
    last = [None]

    def reading():
        now = (client(window), cardinals(window, "_NET_FRAME_EXTENTS"))
        still = bool(now[1]) and now == last[0]
        last[0] = now
        return now, still
    wait_for(f"window {int(window):#x} framed and standing still (its place and frame extents)", 30,
             reading, done=lambda r: r[1])


def destroy(window):
    refused = error.CatchError()
    window_of(window).destroy(onerror=refused)
    display().sync()
    if refused.get_error():
        raise refused.get_error()


# The pauses between the pointer's steps pace it as a hand would.
def _motion(x, y):
    xtest.fake_input(display(), X.MotionNotify, x=x, y=y)
    display().sync()
    time.sleep(0.1)


def _button(kind):
    xtest.fake_input(display(), kind, 1)


def tap(x, y):
    _motion(x, y)
    _button(X.ButtonPress)
    _button(X.ButtonRelease)
    display().sync()
    time.sleep(0.1)
    _motion(x + 20, y + 12)
    _motion(x + 40, y + 25)


def drag(x, y, dx, dy):
    _motion(x, y)
    _button(X.ButtonPress)
    display().sync()
    time.sleep(0.2)
    for step in (1, 2, 3):
        _motion(x + dx * step // 3, y + dy * step // 3)
    time.sleep(0.1)
    _button(X.ButtonRelease)
    display().sync()


def main(argv):
    what = argv[1] if len(argv) > 2 else ""
    if what == "shape" and len(argv) == 4 and argv[3] in SHAPES:
        for rect in shape(int(argv[2], 0), argv[3]):
            print(*rect)
    elif what == "ping" and len(argv) == 4:
        window, seconds = int(argv[2], 0), float(argv[3])
        took = ping(window, seconds)
        if took is None:
            sys.exit(f"FAIL: waited {seconds:g} s for the program of window {window:#x} to answer "
                     "_NET_WM_PING; no answer came")
        print(f"{took:.3f}")
    elif what == "settled" and len(argv) == 3:
        try:
            settled(int(argv[2], 0))
        except Timeout as timeout:
            sys.exit(f"FAIL: {timeout}")
    elif what == "destroy" and len(argv) == 3:
        destroy(int(argv[2], 0))
    elif what == "tap" and len(argv) == 4:
        tap(int(argv[2]), int(argv[3]))
    elif what == "drag" and len(argv) == 6:
        drag(*(int(v) for v in argv[2:6]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except error.XError as failure:
        sys.exit(f"FAIL: the X server refused a request: {failure}")

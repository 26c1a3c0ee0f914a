#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A window manager that draws nothing and claims a frame of 0x7fffffff pixels on each side of
# every window: it announces _NET_REQUEST_FRAME_EXTENTS, answers each request and each map with
# that _NET_FRAME_EXTENTS, and maps and configures windows as asked. Prints "ready" once it
# manages the screen; runs until killed.
from Xlib import X, Xatom, display

HUGE = 0x7FFFFFFF
d = display.Display()
root = d.screen().root
atom = lambda name: d.intern_atom(name)
extents, request = atom("_NET_FRAME_EXTENTS"), atom("_NET_REQUEST_FRAME_EXTENTS")
check = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
check.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"huge-frame")
root.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [extents, request])
root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
d.sync()
print("ready", flush=True)


def claim(window):
    window.change_property(extents, Xatom.CARDINAL, 32, [HUGE] * 4)


while True:
    event = d.next_event()
    if event.type == X.ClientMessage and event.client_type == request:
        claim(event.window)
    elif event.type == X.MapRequest:
        claim(event.window)
        event.window.map()
    elif event.type == X.ConfigureRequest:
        values = {}
        for flag, name in ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height")):
            if event.value_mask & flag:
                values[name] = getattr(event, name)
        if values:
            event.window.configure(**values)
    d.flush()

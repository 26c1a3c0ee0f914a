#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A window manager that offers _NET_WM_MOVERESIZE but never takes the pointer: it maps and
# configures windows as asked and prints each _NET_WM_MOVERESIZE it is sent ("move" or
# "cancel", one a line, flushed), so that a test sees what a client asks and when.
# Prints "ready" once it manages the screen.
import sys

from Xlib import X, Xatom, display

MOVE, CANCEL = 8, 11
d = display.Display()
root = d.screen().root
moveresize = d.intern_atom("_NET_WM_MOVERESIZE")
root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
root.change_property(d.intern_atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [moveresize])
d.sync()
print("ready", flush=True)
while True:
    e = d.next_event()
    if e.type == X.MapRequest:
        e.window.map()
    elif e.type == X.ConfigureRequest:
        values = {}
        for name, bit in (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth), ("height", X.CWHeight)):
            if e.value_mask & bit:
                values[name] = getattr(e, name)
        e.window.configure(**values)
    elif e.type == X.ClientMessage and e.client_type == moveresize:
        action = e.data[1][2]
        print({MOVE: "move", CANCEL: "cancel"}.get(action, f"action {action}"), flush=True)
    d.flush()

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An X11 clipboard owner that misbehaves on purpose, for the paste tests.
# Usage: clipboard_owner.py MODE [TEXT]; prints "ready" once it owns CLIPBOARD.
#   mute          owns the clipboard and answers nothing
#   noisy         answers nothing, but moves its window every 0.1 s (events without progress)
#   targets       answers the list of targets only, never the text
#   incr-dies     starts an incremental transfer of 1 MB and exits after 320 KB
#   slow-incr     sends 1 MB incrementally, 64 KB every 0.4 s (TEXT repeated, default digits)
#   endless-incr  sends 192 KB pieces of TEXT incrementally and never ends
#   text          answers TEXT at once
#   other-name    answers TEXT in a property of another name, and names that one
#   deleted       sets TEXT, deletes it, then notifies
#   other-window  sets TEXT on a window of its own, then notifies the requestor
#   unset-name    sets TEXT where asked, but names a property it never set
#   atom, integer answers a list of atoms, of 32-bit integers
#   format16      answers TEXT with the requested type but in 16-bit units
import os
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

CHUNK = 64 * 1024
TOTAL = 1024 * 1024

mode = sys.argv[1]
text = (sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else "7").encode()
d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
CLIPBOARD = d.intern_atom("CLIPBOARD")
UTF8 = d.intern_atom("UTF8_STRING")
TARGETS = d.intern_atom("TARGETS")
INCR = d.intern_atom("INCR")
OTHER = d.intern_atom("VELMO_TEST_OTHER")
window.set_selection_owner(CLIPBOARD, X.CurrentTime)
d.sync()
if d.get_selection_owner(CLIPBOARD) != window:
    sys.exit("could not own the clipboard")
print("ready", flush=True)


def notify(request, prop):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=prop))
    d.flush()


def incremental(request, payload, pause, stop_after=None, chunk=CHUNK):
    requestor, prop = request.requestor, request.property
    requestor.change_attributes(event_mask=X.PropertyChangeMask)
    requestor.change_property(prop, INCR, 32, [len(payload) if payload else 0])
    notify(request, prop)
    sent = 0
    while True:
        e = d.next_event()
        if e.type != X.PropertyNotify or e.atom != prop or e.state != X.PropertyDelete:
            continue
        if stop_after is not None and sent >= stop_after:
            os._exit(0)  # the owner dies in the middle of the transfer
        time.sleep(pause)
        piece = payload[sent:sent + chunk] if payload else (text * chunk)[:chunk]
        requestor.change_property(prop, UTF8, 8, piece)
        d.flush()
        if not piece:
            return
        sent += len(piece)


if mode == "noisy":
    # Events reach the reader (its owner's window changes), the text never comes.
    step = 0
    while True:
        step += 1
        window.configure(x=step % 50)
        d.flush()
        time.sleep(0.1)

while True:
    request = d.next_event()
    if request.type != X.SelectionRequest:
        continue
    if mode == "mute":
        continue
    if request.target == TARGETS:
        request.requestor.change_property(request.property, Xatom.ATOM, 32, [TARGETS, UTF8])
        notify(request, request.property)
        continue
    if request.target != UTF8 or mode == "targets":
        if mode != "targets":
            notify(request, X.NONE)
        continue
    requestor, prop = request.requestor, request.property
    if mode == "text":
        requestor.change_property(prop, UTF8, 8, text)
        notify(request, prop)
    elif mode == "other-name":
        requestor.change_property(OTHER, UTF8, 8, text)
        notify(request, OTHER)
    elif mode == "deleted":
        requestor.change_property(prop, UTF8, 8, text)
        requestor.delete_property(prop)
        notify(request, prop)
    elif mode == "other-window":
        window.change_property(prop, UTF8, 8, text)
        notify(request, prop)
    elif mode == "unset-name":
        requestor.change_property(prop, UTF8, 8, text)
        notify(request, OTHER)
    elif mode == "atom":
        requestor.change_property(prop, Xatom.ATOM, 32, [UTF8, TARGETS])
        notify(request, prop)
    elif mode == "integer":
        requestor.change_property(prop, Xatom.INTEGER, 32, [15, 42])
        notify(request, prop)
    elif mode == "format16":
        requestor.change_property(prop, UTF8, 16, [c for c in text])
        notify(request, prop)
    elif mode == "slow-incr":
        incremental(request, (text * TOTAL)[:TOTAL], 0.4)
    elif mode == "incr-dies":
        incremental(request, (text * TOTAL)[:TOTAL], 0.0, stop_after=5 * CHUNK)
    elif mode == "endless-incr":
        incremental(request, None, 0.0, chunk=3 * CHUNK)

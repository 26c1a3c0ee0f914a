#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Returns once the window manager on $DISPLAY manages new windows: a small window of its own is
# mapped and must get, within a few seconds, the frame extents the manager sets on the windows
# it frames (openbox announces itself before it does). Usage: wm_manages.py DEADLINE_SECONDS;
# status 1 past it.
import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from wait import Timeout, wait_for  # noqa: E402

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + \
    [ctypes.c_ulong] * 2
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                   ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
extents = x11.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)


def framed(window):
    kind, size = ctypes.c_ulong(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    x11.XGetWindowProperty(display, window, extents, 0, 4, 0, 0, ctypes.byref(kind), ctypes.byref(size),
                           ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    if data:
        x11.XFree(data)
    return count.value


def probe():
    """A new window mapped, framed within a few seconds? A map request that comes while openbox
    starts may wait long, or be lost: each try maps a window of its own."""
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    x11.XMapWindow(display, window)
    x11.XSync(display, 0)
    try:
        return wait_for("a frame", 3, lambda: framed(window))
    except Timeout:
        return 0
    finally:
        x11.XDestroyWindow(display, window)
        x11.XSync(display, 0)


try:
    wait_for("the window manager framing a new window", float(sys.argv[1]), probe)
except Timeout as timeout:
    sys.exit(str(timeout))

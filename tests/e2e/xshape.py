#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints the rectangles of an X window's bounding or input shape, "x y width height" a line,
# in the server's order. Usage: xshape.py <window id> bounding|input
import ctypes
import sys


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort)]


KINDS = {"bounding": 0, "input": 2}  # ShapeBounding, ShapeInput

x11 = ctypes.CDLL("libX11.so.6")
xext = ctypes.CDLL("libXext.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFree.argtypes = [ctypes.c_void_p]
xext.XShapeGetRectangles.restype = ctypes.POINTER(Rectangle)
xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
count, ordering = ctypes.c_int(), ctypes.c_int()
rects = xext.XShapeGetRectangles(display, int(sys.argv[1], 0), KINDS[sys.argv[2]], ctypes.byref(count),
                                 ctypes.byref(ordering))
for i in range(count.value):
    r = rects[i]
    print(r.x, r.y, r.width, r.height)
if rects:
    x11.XFree(rects)

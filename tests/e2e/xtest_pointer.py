#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The pointer driven through XTEST, with exact timing between press and release.
#   xtest_pointer.py tap X Y: the pointer to (X, Y), a left press and its release at 0 ms (as
#       a touchpad tap gives them), then the pointer away by (40, 25) in two steps.
#   xtest_pointer.py drag X Y DX DY: a left press at (X, Y), the pointer to (X+DX, Y+DY) in
#       three steps, the release.
# The pauses between steps pace the pointer as a hand would.
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

d = display.Display()


def motion(x, y):
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    d.sync()
    time.sleep(0.1)


def button(kind):
    xtest.fake_input(d, kind, 1)


mode, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
motion(x, y)
if mode == "tap":
    button(X.ButtonPress)
    button(X.ButtonRelease)
    d.sync()
    time.sleep(0.1)
    motion(x + 20, y + 12)
    motion(x + 40, y + 25)
elif mode == "drag":
    dx, dy = int(sys.argv[4]), int(sys.argv[5])
    button(X.ButtonPress)
    d.sync()
    time.sleep(0.2)
    for step in (1, 2, 3):
        motion(x + dx * step // 3, y + dy * step // 3)
    time.sleep(0.1)
    button(X.ButtonRelease)
    d.sync()
else:
    sys.exit("usage: xtest_pointer.py tap X Y | drag X Y DX DY")

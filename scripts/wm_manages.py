#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Returns once the window manager on $DISPLAY manages new windows: a small window of its own is
# mapped and must get, within a few seconds, the frame extents the manager sets on the windows
# it frames (openbox announces itself before it does). Usage: wm_manages.py DEADLINE_SECONDS;
# status 1 past it.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import x11  # noqa: E402
from wait import Timeout, wait_for  # noqa: E402


def probe():
    """A new window mapped, framed within a few seconds? A map request that comes while openbox
    starts may wait long, or be lost: each try maps a window of its own."""
    window = x11.root().create_window(0, 0, 1, 1, 0, x11.display().screen().root_depth)
    window.map()
    x11.display().sync()
    try:
        return wait_for("a frame", 3, lambda: x11.cardinals(window.id, "_NET_FRAME_EXTENTS"))
    except Timeout:
        return []
    finally:
        window.destroy()
        x11.display().sync()


try:
    wait_for("the window manager framing a new window", float(sys.argv[1]), probe)
except Timeout as timeout:
    sys.exit(str(timeout))

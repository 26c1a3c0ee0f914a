# SPDX-License-Identifier: MIT
"""What the scripts that read the real program over AT-SPI share: its application, awaited,
and a walk over a node's subtree."""
import sys

import pyatspi

from wait import Timeout, wait_for


def application(name="Calc Velmo"):
    """The application of that name on the accessibility bus, awaited; the script ends with
    what was seen when it does not come."""
    def named():
        return next((app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == name), None)
    try:
        return wait_for(f"an application named '{name}' on the accessibility bus", 60, named)
    except Timeout as timeout:
        sys.exit(str(timeout))


def walk(node):
    """The node and every node below it, depth first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)

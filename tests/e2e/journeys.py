# SPDX-License-Identifier: MIT
"""Checks of the journeys (journeys.sh), read from the X server itself: where a window and its
frame stand, its bounding shape and the pixels the screen shows.

  journeys.py place WIN                     prints the window's top-left on the screen
  journeys.py main WIN SCALE OUTLINE [X Y]  the main window: its size, its place (top-left at
                                           X Y, centred on the work area without them), its
                                           shape the stored outline at SCALE, no plain
                                           background at its edges; prints its top-left
  journeys.py centred WIN SCALE OVER        a box's frame centred over window OVER, or over the
                                           work area when OVER is "area", and inside that area
  journeys.py beside WIN OVER               a viewer's frame inside the work area and clear of
                                           window OVER; prints its frame's size
  journeys.py ltr WIN SCALE                 the about box laid out left to right: the memo's
                                           left margin is white, not a scroll bar
Exits 1 with a line saying what is wrong."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import buttons  # noqa: E402
from x11 import client, error, frame, screen_pixels, shape, work_area  # noqa: E402
from x11 import root as root_window  # noqa: E402


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def centre(rect):
    x, y, w, h = rect
    return x + w / 2, y + h / 2


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def tolerance(scale):
    """Half a pixel for a centre between two pixels; at another factor, the logical pixel that two
    positions in whole logical pixels (the box's and the calculator's) may be off by together,
    and the device pixel each is rounded to."""
    return 0.5 if scale == 1 else scale + 0.5


def qround(value):
    return int(value + 0.5)


def rows_of(rects):
    """Rectangles (x, y, w, h) as the sorted, merged spans of each row: {y: [(x0, x1), ...]}."""
    rows = {}
    for x, y, w, h in rects:
        for row in range(y, y + h):
            rows.setdefault(row, []).append((x, x + w))
    for row, spans in rows.items():
        spans.sort()
        merged = [spans[0]]
        for x0, x1 in spans[1:]:
            if x0 <= merged[-1][1]:
                merged[-1] = (merged[-1][0], max(merged[-1][1], x1))
            else:
                merged.append((x0, x1))
        rows[row] = merged
    return rows


def outline_at(path, scale):
    """The stored outline (4-byte length, then RGNDATA) mapped to device pixels as the toolkit
    maps a region: each corner scaled and rounded."""
    data = open(path, "rb").read()
    count = struct.unpack_from("<I", data, 4 + 8)[0]
    rects = []
    for i in range(count):
        left, top, right, bottom = struct.unpack_from("<4i", data, 4 + 32 + 16 * i)
        x0, y0, x1, y1 = (qround(v * scale) for v in (left, top, right, bottom))
        if x1 > x0 and y1 > y0:
            rects.append((x0, y0, x1 - x0, y1 - y0))
    return rows_of(rects)


def shape_of(window):
    return rows_of(shape(window, "bounding"))


def check_main(window, scale, outline, expected):
    x, y, w, h = client(window)
    want_w, want_h = (qround(v * scale) for v in buttons.size())
    if abs(w - want_w) > 1 or abs(h - want_h) > 1:
        fail(f"main window {w}x{h}, not {want_w}x{want_h}")
    if expected is None:
        area = work_area()
        cx, cy = centre(area)
        wx, wy = centre((x, y, w, h))
        if max(abs(wx - cx), abs(wy - cy)) > tolerance(scale):
            fail(f"main window at ({x},{y}) {w}x{h}: centre ({wx},{wy}), not the work area's ({cx},{cy})")
    elif max(abs(x - expected[0]), abs(y - expected[1])) > tolerance(scale):
        fail(f"main window at ({x},{y}), not ({expected[0]},{expected[1]})")
    if not inside((x, y, w, h), client(root_window().id)):
        fail(f"main window at ({x},{y}) {w}x{h} leaves the screen")

    shape = shape_of(window)
    want = outline_at(outline, scale)
    if shape != want:
        row = min(r for r in set(shape) | set(want) if shape.get(r) != want.get(r))
        fail(f"shape row {row}: {shape.get(row)}, the outline at {scale} gives {want.get(row)}")
    if 0 in shape:
        fail("row 0 lies inside the shape")

    # The skin's edge is its dark border: a light pixel at either end of a row of the shape is
    # the window's plain background showing where the skin leaves it uncovered, or blended in.
    pixel = pixels((x, y, w, h))
    specks = [(sx, row) for row, spans in shape.items() for x0, x1 in spans
              for sx in (x0, x1 - 1) if min(pixel(sx, row)) >= 200]
    if specks:
        fail(f"{len(specks)} light pixels at the shape's edges, the first at {specks[0]}")
    print(x, y)


def check_centred(window, scale, over):
    box = frame(window)
    area = work_area()
    target = area if over == "area" else frame(int(over, 0))
    bx, by = centre(box)
    tx, ty = centre(target)
    what = "the work area" if over == "area" else "the calculator"
    if max(abs(bx - tx), abs(by - ty)) > tolerance(scale):
        fail(f"box frame {box}: centre ({bx},{by}) is ({bx - tx:+},{by - ty:+}) from {what}'s ({tx},{ty})")
    if not inside(box, area):
        fail(f"box frame {box} leaves the work area {area}")


# The help viewer's smallest readable client size, in logical pixels.
READABLE = (600, 440)


def check_beside(window, scale, over):
    viewer = frame(window)
    area = work_area()
    calculator = frame(int(over, 0))
    if not inside(viewer, area):
        fail(f"viewer frame {viewer} leaves the work area {area}")
    if overlap(viewer, calculator):
        # Allowed only where no side of the calculator has room for the viewer's readable size.
        cw, ch = client(window)[2:]
        need_w = viewer[2] - cw + qround(READABLE[0] * scale)
        need_h = viewer[3] - ch + qround(READABLE[1] * scale)
        ax, ay, aw, ah = area
        x, y, w, h = calculator
        if max(x - ax, ax + aw - x - w) >= need_w or max(y - ay, ay + ah - y - h) >= need_h:
            fail(f"viewer frame {viewer} covers the calculator {calculator} though a side has room")
    print(f"{viewer[2]}x{viewer[3]}")


def check_ltr(window, scale):
    # The memo's text begins a few pixels in from its left edge.
    x, y, w, h = client(window)
    pixel = pixels((x, y, w, h))
    memo_x, memo_y = buttons.rect("Memo1", form="AboutBox")[:2]
    left = qround((memo_x + 3) * scale)
    rows = [qround((memo_y + dy) * scale) for dy in (20, 60, 100)]
    coloured = [(left, row, pixel(left, row)) for row in rows if pixel(left, row) != (255, 255, 255)]
    if coloured:
        fail(f"the memo's left margin is not white (a scroll bar on the left?): {coloured}")


def pixels(rect):
    try:
        return screen_pixels(rect)
    except ValueError as unusable:
        fail(str(unusable))


def main(argv):
    what = argv[1]
    window = int(argv[2], 0)
    if what == "place":
        print(*client(window)[:2])
    elif what == "main":
        expected = (int(argv[5]), int(argv[6])) if len(argv) > 6 else None
        check_main(window, float(argv[3]), argv[4], expected)
    elif what == "centred":
        check_centred(window, float(argv[3]), argv[4])
    elif what == "beside":
        check_beside(window, float(argv[3]), argv[4])
    elif what == "ltr":
        check_ltr(window, float(argv[3]))
    else:
        sys.exit(__doc__)


try:
    main(sys.argv)
except error.XError as failure:
    fail(f"the X server refused a request: {failure}")

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The skin's outline and what a screen capture shows around it.
#   skinshot.py rects <mask2.bin> <factor>: the outline's rectangles at an integer factor,
#       "x y width height" a line, as the window's shape holds them.
#   skinshot.py check <capture> <window x> <window y> <factor> <mask2.bin> blended|cut [solid]:
#       every pixel of the window's area farther than 2 pixels from the outline shows the
#       desktop (the colour of the capture's pixel (1, 1)); "solid": no pixel of the outline
#       does (for a desktop of a colour the skin never shows);
#       "blended": pixels just beyond the outline on both sides show neither the desktop nor
#       nothing (the anti-aliased edge); "cut": none does (the 1-bit outline). A window
#       position of "find" looks for the window where the compositor put it. Exit status 0
#       when the capture passes.
#   skinshot.py input-region <protocol log> <mask2.bin>: whether the last input region a
#       Wayland client's log (WAYLAND_DEBUG=1) sets on a surface is the outline.
import re
import struct
import subprocess
import sys


def outline(path, factor):
    data = open(path, "rb").read()
    count = struct.unpack_from("<I", data, 4 + 8)[0]
    rects = []
    for i in range(count):
        left, top, right, bottom = struct.unpack_from("<4i", data, 4 + 32 + 16 * i)
        rects.append((left * factor, top * factor, (right - left) * factor, (bottom - top) * factor))
    return rects


def capture(path):
    ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255"
    return int(fields[1]), int(fields[2]), fields[4]


def check(shot, wx, wy, factor, mask, mode, solid=False, quiet=False):
    width, height, pixels = capture(shot) if isinstance(shot, str) else shot
    pixel = lambda x, y: pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    desktop = pixel(1, 1)
    w, h = 648 * factor, 400 * factor
    inside = [bytearray(w) for _ in range(h)]
    for x, y, rw, rh in outline(mask, factor):
        for row in range(y, y + rh):
            inside[row][x:x + rw] = b"\1" * rw
    near = [bytearray(w) for _ in range(h)]  # within 2 pixels of the outline
    for y in range(h):
        for x in range(w):
            if inside[y][x]:
                for ny in range(max(0, y - 2), min(h, y + 3)):
                    near[ny][max(0, x - 2):min(w, x + 3)] = b"\1" * (min(w, x + 3) - max(0, x - 2))
    if wx < 0 or wy < 0 or wx + w > width or wy + h > height:
        return False
    stray, edge, holes = 0, [0, 0], []
    for y in range(h):
        for x in range(w):
            if inside[y][x]:
                if pixel(wx + x, wy + y) == desktop:
                    holes.append((x, y))
                continue
            if pixel(wx + x, wy + y) == desktop:
                continue
            if near[y][x]:
                edge[x >= w // 2] += 1
            else:
                stray += 1
    if not quiet:
        print(f"at ({wx}, {wy}): {len(holes)} desktop pixels inside {holes[:4]}, {stray} stray pixels beyond, "
              f"edge pixels left {edge[0]} right {edge[1]}")
    if stray or (solid and holes):
        return False
    if mode == "blended":
        return min(edge) > 100 * factor
    return edge == [0, 0]


def find(shot, factor, mask, mode, solid):
    """The window's place: its apex row is the first that is not the desktop's."""
    image = capture(shot)
    width, height, pixels = image
    desktop = pixels[3 * (width + 1):3 * (width + 1) + 3]
    row_bytes = 3 * width
    for y in range(height):
        row = pixels[y * row_bytes:(y + 1) * row_bytes]
        xs = [x for x in range(width) if row[3 * x:3 * x + 3] != desktop]
        if xs:
            break
    else:
        print(f"{shot}: nothing but the desktop")
        return False
    top = y - factor  # the apex is the outline's row 1
    for wx in range(xs[0] - 324 * factor - 2 * factor, xs[0] - 322 * factor):
        if check(image, wx, top, factor, mask, mode, solid, quiet=True):
            return check(image, wx, top, factor, mask, mode, solid)
    print(f"{shot}: no window of the {mode} outline below row {y}")
    return False


def input_region(log, mask):
    adds, last = {}, None
    for line in open(log, errors="replace"):
        m = re.search(r"-> wl_compositor@\d+\.create_region\(new id wl_region@(\d+)\)", line)
        if m:
            adds[m.group(1)] = []
        m = re.search(r"-> wl_region@(\d+)\.add\((-?\d+), (-?\d+), (-?\d+), (-?\d+)\)", line)
        if m:
            adds.setdefault(m.group(1), []).append(tuple(int(v) for v in m.groups()[1:]))
        m = re.search(r"-> wl_surface@\d+\.set_input_region\(wl_region@(\d+)\)", line)
        if m:
            last = list(adds.get(m.group(1), []))
    want = outline(mask, 1)
    print(f"input region of {len(last or [])} rectangles, the outline {len(want)}")
    return last is not None and sorted(last) == sorted(want)


if __name__ == "__main__":
    if sys.argv[1] == "rects":
        for r in outline(sys.argv[2], int(sys.argv[3])):
            print(*r)
    elif sys.argv[1] == "input-region":
        sys.exit(0 if input_region(sys.argv[2], sys.argv[3]) else 1)
    else:
        shot, wx, wy, factor, mask, mode = sys.argv[2:8]
        solid = sys.argv[8:] == ["solid"]
        if wx == "find":
            sys.exit(0 if find(shot, int(factor), mask, mode, solid) else 1)
        sys.exit(0 if check(shot, int(wx), int(wy), int(factor), mask, mode, solid) else 1)

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Where the tests click the program: each control's rectangle read from its form (ui/*.ui)
when the test runs, so that a control moved in the form moves in the tests with it.

    from buttons import centre, rect, size
    centre("Fermer")                    (473.5, 355.5): in the main window, logical pixels
    centre("Memo1", form="AboutBox")     a control of another form
    size()                              (648, 400): the main window's client size

A control is named by its accessible name, as a screen reader says it ("Fermer", "7",
"Multiplier", "À propos"), or by its object name in the form ("FermerButton"). "skin" is
a point of the skin that no control covers, where a press drags the window and a right
click opens the popup menu.

    buttons.py table [FORM]             the table "X Y NAME", the centres at 1x, one name a
                                        line (a control's two names on two lines)
    buttons.py at NAME [SCALE [FORM]]   the centre at SCALE, in whole device pixels: "X Y"
Exits 1, naming the form and the names it holds, for a name it does not hold."""

import os
import sys
import xml.etree.ElementTree as ElementTree

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui")
MAIN = "CalculetteVelmo"

# A point of the main window's skin under the crest, above the display, clear of every control
# (checked against the form at each load).
SKIN = (324, 100)


class UnknownControl(KeyError):
    pass


def _number(rect, key):
    return int(rect.find(key).text)


def _controls(form):
    """{name: (x, y, width, height)} in the top widget's coordinates, each control under its
    object name and its accessible name; the top widget itself under "" (its size)."""
    path = os.path.join(FORMS, form + ".ui")
    top = ElementTree.parse(path).getroot().find("widget")
    found = {}

    def walk(widget, ox, oy, depth):
        rect = widget.find("property[@name='geometry']/rect")
        x = y = 0
        if rect is not None:
            x, y = _number(rect, "x"), _number(rect, "y")
            if depth > 0:
                x, y = x + ox, y + oy
            place = (x, y, _number(rect, "width"), _number(rect, "height"))
            names = [widget.get("name")] if depth > 0 else [""]
            accessible = widget.find("property[@name='accessibleName']/string")
            if depth > 0 and accessible is not None and accessible.text:
                names.append(accessible.text)
            for name in names:
                if name in found and found[name] != place:
                    raise ValueError(f"{path}: two controls named «{name}»")
                found[name] = place
        for child in widget.findall("widget"):
            walk(child, x if depth > 0 else 0, y if depth > 0 else 0, depth + 1)

    walk(top, 0, 0, 0)
    if form == MAIN:
        skin = found.get("CoolForm1")
        covering = [name for name, (x, y, w, h) in found.items()
                    if name not in ("", "CoolForm1", "Calculette")
                    and x <= SKIN[0] < x + w and y <= SKIN[1] < y + h]
        if skin is None or covering:
            raise ValueError(f"{path}: the skin point {SKIN} is not on the bare skin (under {covering})")
        found["skin"] = (SKIN[0], SKIN[1], 0, 0)
    return found


_cache = {}


def controls(form=MAIN):
    if form not in _cache:
        _cache[form] = _controls(form)
    return _cache[form]


def rect(name, form=MAIN):
    """The control's rectangle (x, y, width, height) in its window, logical pixels."""
    found = controls(form)
    if name not in found or name == "":
        known = ", ".join(sorted(n for n in found if n))
        raise UnknownControl(f"no control named «{name}» in {form}.ui; it holds: {known}")
    return found[name]


def centre(name, form=MAIN):
    x, y, w, h = rect(name, form)
    return x + w / 2, y + h / 2


def size(form=MAIN):
    return controls(form)[""][2:]


def device(value, scale):
    """A logical coordinate at SCALE in whole device pixels, rounded half up."""
    return int(value * scale + 0.5)


def main(argv):
    if len(argv) >= 2 and argv[1] == "table":
        form = argv[2] if len(argv) > 2 else MAIN
        for name, (x, y, w, h) in sorted(controls(form).items()):
            if name:
                print(f"{x + w / 2:g} {y + h / 2:g} {name}")
    elif len(argv) >= 3 and argv[1] == "at":
        scale = float(argv[3]) if len(argv) > 3 else 1.0
        x, y = centre(argv[2], argv[4] if len(argv) > 4 else MAIN)
        print(device(x, scale), device(y, scale))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except (UnknownControl, ValueError, OSError) as error:
        sys.exit(f"buttons.py: {error.args[0] if error.args else error}")

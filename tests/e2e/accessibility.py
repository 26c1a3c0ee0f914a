#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Walks the accessibility tree of the running "Calc Velmo" over AT-SPI.
# Every button and the display have a distinct, non-empty name, and the
# display's value is its text; the window is a frame, the decimals group three
# radio buttons of which one is checked, the display read-only and not
# editable, a typed digit reaches the screen reader as its final text only,
# and a text longer than the part the display lays out reads whole.
import os
import subprocess
import sys

from gi.repository import GLib

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi import application, walk  # noqa: E402
from buttons import SKIN  # noqa: E402
from wait import Timeout, wait_for  # noqa: E402

BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                pyatspi.ROLE_RADIO_BUTTON}






def check_names(app):
    nodes = list(walk(app))
    buttons = [n for n in nodes if n.getRole() in BUTTON_ROLES]
    texts = [n for n in nodes if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    errors = []
    if len(buttons) != 31:
        errors.append(f"{len(buttons)} buttons, not 31")
    if len(texts) != 1:
        errors.append(f"{len(texts)} text controls, not 1")
    names = [n.name for n in buttons + texts]
    for name in names:
        if not name:
            errors.append("a control without a name")
        elif names.count(name) > 1:
            errors.append(f"two controls named {name!r}")
    for required in ("Racine carrée", "Au carré", "x puissance y", "Effacer le dernier chiffre", "Plus", "Moins",
                     "Multiplier", "Diviser", "Pourcentage", "Égal", "Changer de signe", "Virgule",
                     "Toutes les décimales", "2 décimales", "4 décimales", "Affichage"):
        if required not in names:
            errors.append(f"no control named {required!r}")
    if texts:
        text = texts[0].queryText()
        value = text.getText(0, text.characterCount)
        if value != "0":
            errors.append(f"the display's value is {value!r}, not '0'")
    for e in sorted(set(errors)):
        print("error:", e)
    print(f"{len(buttons)} buttons and {len(texts)} display named")
    return not errors


def check_roles(app):
    nodes = list(walk(app))
    errors = []
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    if not any(w is not None and w.getRole() == pyatspi.ROLE_FRAME and w.name == "Calc Velmo" for w in windows):
        errors.append("the main window is no frame: " + ", ".join(w.getRoleName() for w in windows if w))
    decimals = {"Toutes les décimales", "2 décimales", "4 décimales"}
    group = [n for n in nodes if n.name in decimals]
    if sorted(n.getRole() == pyatspi.ROLE_RADIO_BUTTON for n in group) != [True] * 3:
        errors.append("the decimals are not three radio buttons: " + ", ".join(n.getRoleName() for n in group))
    checked = [n.name for n in group if n.getState().contains(pyatspi.STATE_CHECKED)]
    if checked != ["Toutes les décimales"]:
        errors.append(f"checked decimals buttons: {checked}")
    if any(n.getRole() == pyatspi.ROLE_CHECK_BOX for n in nodes):
        errors.append("a check box remains")
    # The label drawn from the build's pixels is still the label, with its text.
    if [n.getRole() for n in nodes if n.name == "Décimales"] != [pyatspi.ROLE_LABEL]:
        errors.append("no one label «Décimales»: " +
                      ", ".join(n.getRoleName() for n in nodes if n.name == "Décimales"))
    display = [n for n in nodes if n.name == "Affichage"]
    if display:
        state = display[0].getState()
        if not state.contains(pyatspi.STATE_READ_ONLY) or state.contains(pyatspi.STATE_EDITABLE):
            errors.append("the display is not read-only and not editable: " +
                          ", ".join(pyatspi.stateToString(s) for s in state.getStates()))
    for e in errors:
        print("error:", e)
    print(f"{len(group)} decimals buttons, {len(windows)} top-level windows, the display's states checked")
    return not errors


def check_typing(app):
    """Types 1 then 2 on the display's 0: the texts inserted are 1, then 2 after it."""
    inserted = []

    def heard(event):
        if event.type.startswith("object:text-changed:insert") and event.source.name == "Affichage":
            inserted.append(event.any_data)

    pyatspi.Registry.registerEventListener(heard, "object:text-changed")
    context = GLib.MainContext.default()

    def pump():
        while context.iteration(False):
            pass
        return list(inserted)

    pump()
    try:
        # Each key's texts come in one burst, an intermediate one before the final one.
        for key in ("1", "2"):
            subprocess.run(["xdotool", "type", key], check=True)
            wait_for(f"the display's text after {key} is typed", 30, pump,
                     done=lambda texts: texts and texts[-1].endswith(key))
    except Timeout as timeout:
        print("error:", timeout)
    pyatspi.Registry.deregisterEventListener(heard, "object:text-changed")
    print(f"texts inserted as 1 and 2 are typed: {inserted}")
    # «01» would be spoken before «1» if the intermediate text reached the reader.
    if any(text.startswith("0") for text in inserted) or not inserted or inserted[-1] not in ("12", "2"):
        print("error: intermediate texts reach the screen reader")
        return False
    return True


def check_long_text(app):
    """A pasted text longer than the part the display lays out is read whole."""
    digits = "1" + "7" * 9998 + "9"
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner.stdin.write(digits.encode())
    owner.stdin.close()
    display = [n for n in walk(app) if n.name == "Affichage"][0].queryText()

    def run(*command):
        return subprocess.run(command, capture_output=True, text=True).stdout

    def visible():
        return run("xdotool", "search", "--onlyvisible", "--name", "^Calc Velmo$").split()
    try:
        wait_for("xclip owning the clipboard", 30, lambda: run("xclip", "-selection", "clipboard", "-o"),
                 done=lambda text: text == digits)
        window = wait_for("the calculator's window", 30, visible)[0]
        pid = run("xdotool", "getwindowpid", window).strip()
        before = set(run("xdotool", "search", "--onlyvisible", "--pid", pid).split())
        subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, SKIN), "click", "3"], check=True)
        wait_for("the popup menu", 30, lambda: set(run("xdotool", "search", "--onlyvisible", "--pid", pid).split()) - before)
        subprocess.run(["xdotool", "key", "Down", "Down", "Return"], check=True)
        wait_for("the pasted text on the display", 30, lambda: display.characterCount,
                 done=lambda count: count == len(digits))
    except Timeout as timeout:
        print("error:", timeout)
    owner.kill()
    whole = display.getText(0, display.characterCount)
    print(f"a pasted text of {len(digits)} characters reads as {display.characterCount}")
    if whole != digits:
        print("error: the display's accessible text is not the whole text")
        return False
    return True


if __name__ == "__main__":
    app = application()
    results = [check_names(app), check_roles(app), check_typing(app), check_long_text(app)]
    sys.exit(0 if all(results) else 1)

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Walks the accessibility tree of the running "Calc Velmo" over AT-SPI.
# Every button and the display have a distinct, non-empty name, and the
# display's value is its text.
import sys
import time

import pyatspi

BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                pyatspi.ROLE_RADIO_BUTTON}


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Calc Velmo":
                return app
        time.sleep(0.1)
    sys.exit("no application named 'Calc Velmo' on the accessibility bus")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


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


if __name__ == "__main__":
    sys.exit(0 if check_names(application()) else 1)

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The help viewer of the running "Calc Velmo" over AT-SPI: a frame named "Aide de Calc Velmo"
# whose contents list, page, splitter and buttons have their French names, and where no
# column header (the toolkit's tree shows one named "1" even hidden) reaches the reader.
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi import walk  # noqa: E402

NAMED = {
    "Sommaire de l'aide": pyatspi.ROLE_LIST,
    "Page d'aide": None,  # the toolkit's role for a read-only text browser, a label
    "Sommaire et page d'aide": pyatspi.ROLE_SPLIT_PANE,
    "Précédent": pyatspi.ROLE_PUSH_BUTTON,
    "Suivant": pyatspi.ROLE_PUSH_BUTTON,
    "Accueil": pyatspi.ROLE_PUSH_BUTTON,
}
# Roles a reader announces, so that each needs a name of its own.
ANNOUNCED = {pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL, pyatspi.ROLE_SPLIT_PANE, pyatspi.ROLE_PUSH_BUTTON,
             pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE}




def viewer():
    """The viewer's window, awaited (the toolkit registers it once shown); None after 10 s."""
    seen = []
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Calc Velmo":
                continue
            windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
            seen = [(w.getRoleName(), w.name) for w in windows if w is not None]
            for w in windows:
                if w is not None and w.name == "Aide de Calc Velmo":
                    return w
        time.sleep(0.1)
    print(f"error: no window named 'Aide de Calc Velmo'; the windows seen last: {seen}")
    return None


def main():
    window = viewer()
    if window is None:
        return 1
    errors = []
    if window.getRole() != pyatspi.ROLE_FRAME:
        errors.append(f"the viewer's window is a {window.getRoleName()}, not a frame")
    nodes = list(walk(window))
    for name, role in NAMED.items():
        found = [n for n in nodes if n.name == name]
        if not found:
            errors.append(f"nothing named {name!r}")
        elif role is not None and found[0].getRole() != role:
            errors.append(f"{name!r} is a {found[0].getRoleName()}, not role {role}")
    headers = [n.name for n in nodes if n.getRole() in (pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_COLUMN_HEADER)]
    if headers:
        errors.append(f"column headers {headers}")
    unnamed = [n.getRoleName() for n in nodes if n.getRole() in ANNOUNCED and not n.name]
    if unnamed:
        errors.append(f"unnamed: {unnamed}")
    entries = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_LIST_ITEM]
    if entries[:2] != ["Calc Velmo", "Les touches de la calculatrice"]:
        errors.append(f"the contents' entries are {entries}")
    for e in errors:
        print("error:", e)
    print(f"{len(nodes)} accessible parts in the viewer, {len(entries)} contents entries")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

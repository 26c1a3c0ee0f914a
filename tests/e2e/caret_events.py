#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The display's caret as a screen reader follows it over AT-SPI, in the running "Calc Velmo":
# after each typed key, the text-changed events the display sent, applied to the text the
# reader had, give the display's text; each text-caret-moved event lies within the text as
# those events have made it so far, and the last one is the caret the caret query gives, at
# the end of the text.
import os
import subprocess
import sys
import time

from gi.repository import GLib

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi import application, walk  # noqa: E402
from buttons import SKIN  # noqa: E402
from wait import wait_for  # noqa: E402






events = []  # (kind, offset, text) in the order heard


def heard(event):
    if event.source is None or event.source.name != "Affichage":
        return
    if event.type.startswith("object:text-caret-moved"):
        events.append(("caret", event.detail1, None))
    elif event.type.startswith("object:text-changed"):
        events.append((event.type.split(":")[-1], event.detail1, event.any_data))


context = GLib.MainContext.default()


def pump_until(done, seconds=30.0):
    """Dispatches AT-SPI events until done() holds or the time is up."""
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        if done():
            return True
        time.sleep(0.02)
    return done()


app = application()
display = [n for n in walk(app) if n.name == "Affichage"][0].queryText()
pyatspi.Registry.registerEventListener(heard, "object:text-caret-moved", "object:text-changed")
pump_until(lambda: False, 0.3)
errors = []
LONG = "1" + "7" * 9998 + "9"  # longer than the part of the text the display lays out


def paste(digits):
    """Pastes digits through the skin's popup menu ("Coller"), from an xclip that owns the clipboard."""
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner.stdin.write(digits.encode())
    owner.stdin.close()

    def run(*command):
        return subprocess.run(command, capture_output=True, text=True).stdout
    wait_for("xclip owning the clipboard", 30, lambda: run("xclip", "-selection", "clipboard", "-o"),
             done=lambda text: text == digits)
    window = wait_for("the calculator's window", 30,
                      lambda: run("xdotool", "search", "--onlyvisible", "--name", "^Calc Velmo$").split())[0]
    pid = run("xdotool", "getwindowpid", window).strip()
    before = set(run("xdotool", "search", "--onlyvisible", "--pid", pid).split())
    subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, SKIN), "click", "3"], check=True)
    wait_for("the popup menu", 30, lambda: set(run("xdotool", "search", "--onlyvisible", "--pid", pid).split()) - before)
    subprocess.run(["xdotool", "key", "Down", "Down", "Return"], check=True)
    return owner


# key typed (or "paste") | display's text after it
for key, text in (("1", "1"), ("2", "12"), ("3", "123"), ("BackSpace", "12"), ("paste", LONG), ("1", LONG + "1")):
    known = display.getText(0, -1)  # the text the reader has before the key
    del events[:]
    owner = None
    if key == "paste":
        owner = paste(LONG)
    else:
        subprocess.run(["xdotool", "key", key], check=True)
    if not pump_until(lambda: display.getText(0, -1) == text and events and events[-1][0] == "caret"):
        errors.append(f"after {key}: the display reads {display.getText(0, 40)!r}…, events heard {events}"[:400])
        continue
    # Later events of the same key, if any, come within this pause.
    pump_until(lambda: False, 0.4)
    if owner:
        owner.kill()
    carets = [offset for kind, offset, _ in events if kind == "caret"]
    shown = [(kind, offset, data if data is None or len(data) < 20 else f"{len(data)} characters")
             for kind, offset, data in events]
    print(f"after {key}: text of {len(text)}, caret query {display.caretOffset}, caret events {carets}, all {shown}")
    if display.caretOffset != len(text):
        errors.append(f"after {key}: the caret query answers {display.caretOffset}, not {len(text)}")
    if carets[-1] != display.caretOffset:
        errors.append(f"after {key}: the last caret event says {carets[-1]}, the caret query {display.caretOffset}")
    for kind, offset, data in events:
        if kind == "insert":
            known = known[:offset] + data + known[offset:]
        elif kind == "delete":
            if known[offset:offset + len(data)] != data:
                errors.append(f"after {key}: {len(data)} characters deleted at {offset} that the text does not hold")
            known = known[:offset] + known[offset + len(data):]
        elif offset > len(known):
            errors.append(f"after {key}: a caret event at {offset} in a text of {len(known)}")
    if known != text:
        errors.append(f"after {key}: the text changes heard make a text of {len(known)}, not the display's")
pyatspi.Registry.deregisterEventListener(heard, "object:text-caret-moved", "object:text-changed")
for e in errors:
    print("error:", e)
sys.exit(1 if errors else 0)

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program started through a symbolic link finds its help beside the real file: F1 opens
# the help window at the main topic, then "Fermer" ends the program with exit code 0.
# Usage: help_through_link.sh LAUNCHER        (a link already made, e.g. /usr/bin/calcvelmo)
#        help_through_link.sh --link PROGRAM  (links PROGRAM from a scratch folder first)
# Needs DISPLAY (the X session fixture).
set -euo pipefail
tmp=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
if [ "$1" = --link ]; then
    ln -s "$2" "$tmp/calcvelmo"
    launcher=$tmp/calcvelmo
else
    launcher=$1
fi
[ -L "$launcher" ] || { echo "FAIL: $launcher is not a symbolic link"; exit 1; }

fail() { echo "FAIL: $*"; cat "$tmp/log"; exit 1; }
source "$(dirname "$0")/windows.sh"

(cd "$tmp" && LC_ALL=fr_FR.UTF-8 exec "$launcher") >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window "Calc Velmo")
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3

xdotool key F1
help=$(wait_window "Aide de Calc Velmo")
xdotool windowactivate --sync "$help" 2>/dev/null || true
sleep 0.5
# The main topic's text, copied out of the page; a missing file would show the viewer's message.
xdotool mousemove --window "$help" 560 120 click 1; sleep 0.3
xdotool key ctrl+a ctrl+c; sleep 0.3
topic=$(xclip -selection clipboard -o 2>/dev/null || true)
grep -q "Pour commencer" <<<"$topic" || fail "the help window shows no topic: $topic"
echo "ok F1 opens the help topic through $launcher"
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape

# The main window's own "Fermer" button.
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool mousemove --window "$win" 473 355; sleep 0.15
xdotool click 1
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if wait "$pid"; then code=0; else code=$?; fi
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "ok Fermer ends the program with exit code 0"

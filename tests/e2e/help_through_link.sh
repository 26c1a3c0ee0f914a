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
activate "$win"

xdotool key F1
help=$(wait_window "Aide de Calc Velmo")
activate "$help"
# The main topic's text, copied out of the page; a missing file would show the viewer's message.
page_text "$help" "Pour commencer" >/dev/null
echo "ok F1 opens the help topic through $launcher"
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape
wait_gone "Aide de Calc Velmo"

# The main window's own "Fermer" button.
activate "$win"
click_button "$win" Fermer
wait_exit "$pid"
pid=
[ "$code" -eq 0 ] || fail "exit code $code"
echo "ok Fermer ends the program with exit code 0"

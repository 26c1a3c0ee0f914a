#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on the X server: type a calculation and read it back through the
# real clipboard, paste, the outline, the about box, F1 and the help viewer, "Fermer".
# Needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
log=$(mktemp)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -f "$log"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/windows.sh"

LC_ALL=fr_FR.UTF-8 "$bin/CalcVelmo" >"$log" 2>&1 &
pid=$!
win=$(wait_window "Calc Velmo")
activate "$win"

# A calculation typed on the keyboard, read back from the real clipboard.
xdotool type --delay 60 "12+3="
[ "$(copied)" = "15" ] || fail "12+3= did not show 15"
echo "ok typed 12+3= shows 15"

# Paste from another program, then compute with it.
pasted 2,5
xdotool type --delay 60 "*2="
[ "$(copied)" = "5" ] || fail "pasted 2,5 times 2 did not show 5"
echo "ok pasted 2,5 x 2 shows 5"

# The outline: client pixel (0, 0) belongs to the window behind.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove "$X" "$Y"
pointer_beside() { eval "$(xdotool getmouselocation --shell)"; echo "pointer at $X,$Y over $WINDOW"; [ "$WINDOW" != "$win" ]; }
wait_for "the pointer at client (0,0) over another window" 10 pointer_beside >/dev/null || fail "client (0,0) is inside the window"
echo "ok the corner outside the outline is not the window's"

# The about box opens modally and closes with its button's accelerator.
click_button "$win" "À propos"
about=$(wait_window "A propos de...")
activate "$about"
xdotool key alt+f
wait_gone "A propos de..."
echo "ok about box opened and closed"

# F1 opens the help viewer at the main topic; its text is copied out of it.
activate "$win"
xdotool key F1
help=$(wait_window "Aide de Calc Velmo")
activate "$help"
page_text "$help" "Calc Velmo" >/dev/null
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape
wait_gone "Aide de Calc Velmo"
echo "ok F1 shows the help topic"

# "Fermer" ends the program with exit code 0.
activate "$win"
click_button "$win" Fermer
wait_exit "$pid"
pid=
[ "$code" -eq 0 ] || { cat "$log"; fail "exit code $code"; }
echo "ok Fermer ends the program with exit code 0"

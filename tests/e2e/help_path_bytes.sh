#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program copied with its help into a folder whose name is Latin-1 (not UTF-8) and
# renamed with a colon: F1 opens the help topic beside it, under a UTF-8 locale.
# $1 is the program, $2 its help file. Needs DISPLAY (the X session fixture).
set -euo pipefail
tmp=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/log"; exit 1; }
source "$(dirname "$0")/windows.sh"

folder=$tmp/$'Donn\xe9es'
mkdir "$folder"
cp "$1" "$folder/calc:velmo"
cp "$2" "$folder/Orvane.chm"

(cd "$tmp" && LC_ALL=fr_FR.UTF-8 exec "$folder/calc:velmo") >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window "Calc Velmo")
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key F1
help=$(wait_window "Aide de Calc Velmo")
xdotool windowactivate --sync "$help" 2>/dev/null || true
sleep 0.5
# The main topic's text, copied out of the page; a path that lost its byte would show the
# viewer's message instead.
xdotool mousemove --window "$help" 560 120 click 1; sleep 0.3
xdotool key ctrl+a ctrl+c; sleep 0.3
topic=$(xclip -selection clipboard -o 2>/dev/null || true)
grep -q "Pour commencer" <<<"$topic" || fail "the help window shows no topic: $topic"
echo "ok F1 opens the help beside calc:velmo in a Latin-1 folder"

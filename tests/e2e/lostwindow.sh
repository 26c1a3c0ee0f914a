#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on the X server: when another client destroys the main
# window's X window (XDestroyWindow through its own connection, not a close),
# the program has no window left and must end, with status 1.
# Needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
log=$(mktemp)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -f "$log"' EXIT
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }
source "$(dirname "$0")/windows.sh"

"$bin/CalcVelmo" >"$log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
settled "$win"

/usr/bin/python3 "$(dirname "$0")/../support/x11.py" destroy "$win" || fail "the window could not be destroyed"

wait_exit "$pid"
pid=
[ "$code" -eq 1 ] || fail "exit status $code, not 1"
echo "ok the program ends when its window is destroyed"

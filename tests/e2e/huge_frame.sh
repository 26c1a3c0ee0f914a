#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager that claims frames of 0x7fffffff pixels: the program places its 7 ÷ 0 box
# as if the window had no frame (centred over the calculator, on the screen) instead of
# overflowing its sizes. Runs its own X server (1280 × 1024, no other window manager); $1 is
# the program's folder.
set -uo pipefail
bin=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'kill ${app:-} ${wm:-} 2>/dev/null; bash "$here/../../scripts/xfixture.sh" stop "$tmp/x" >/dev/null 2>&1; rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
source "$here/windows.sh"
bash "$here/../../scripts/xfixture.sh" start "$tmp/x" --no-wm >/dev/null
export DISPLAY
DISPLAY=$(cat "$tmp/x/display")
/usr/bin/python3 "$here/huge_frame_wm.py" >"$tmp/wm" 2>&1 & wm=$!
wait_for "the window manager ready" 30 grep -q ready "$tmp/wm" || { echo "FAIL: the window manager did not start"; cat "$tmp/wm"; exit 1; }

"$bin/CalcVelmo" >"$tmp/err" 2>&1 & app=$!
win=$(wait_window_of "$app")
[ -n "$win" ] || { cat "$tmp/err"; exit 1; }
# The box's place is asked only once the calculator is shown and typed into, as a person does
# (a person's pause before typing).
sleep 0.5
read -r cx cy cw ch < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
xdotool type --delay 80 "7/0="
box_of() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$win" | head -n1 | grep .; }
# centred BOX: the box's place, and whether it stands centred over the calculator on the screen.
centred() {
    read -r bx by bw bh < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                   /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    echo "box ${bw}x${bh}+${bx}+${by}, calculator ${cw}x${ch}+${cx}+${cy}"
    awk -v bx="$bx" -v by="$by" -v bw="$bw" -v bh="$bh" -v cx="$cx" -v cy="$cy" -v cw="$cw" -v ch="$ch" 'BEGIN {
        dx = bx + bw / 2 - (cx + cw / 2); dy = by + bh / 2 - (cy + ch / 2)
        exit !(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && bx >= 0 && by >= 0 && bx + bw <= 1280 && by + bh <= 1024) }'
}
if ! box=$(wait_for "the 7 ÷ 0 box" 60 box_of); then
    fail "no box (program $(kill -0 "$app" 2>/dev/null && echo running || echo ended))"; cat "$tmp/err"
elif wait_for "the box centred over the calculator" 30 centred "$box" >/dev/null; then
    echo "ok box centred over the calculator"
else
    fail "$(centred "$box")"; cat "$tmp/err"
fi
exit $failed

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
for _ in $(seq 100); do grep -q ready "$tmp/wm" && break; sleep 0.05; done
grep -q ready "$tmp/wm" || { echo "FAIL: the window manager did not start"; cat "$tmp/wm"; exit 1; }

"$bin/CalcVelmo" >"$tmp/err" 2>&1 & app=$!
win=$(wait_window_of "$app")
[ -n "$win" ] || { cat "$tmp/err"; exit 1; }
# The box's place is asked only once the calculator is shown and typed into, as a person does.
sleep 0.5
read -r cx cy cw ch < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null
xdotool type --delay 80 "7/0="
box=
for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$win" | head -n1)
    [ -n "$box" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$box" ]; then
    fail "no box (program $(kill -0 "$app" 2>/dev/null && echo running || echo ended))"; cat "$tmp/err"
else
    sleep 0.3
    read -r bx by bw bh < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    if awk -v bx="$bx" -v by="$by" -v bw="$bw" -v bh="$bh" -v cx="$cx" -v cy="$cy" -v cw="$cw" -v ch="$ch" 'BEGIN {
        dx = bx + bw / 2 - (cx + cw / 2); dy = by + bh / 2 - (cy + ch / 2)
        exit !(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && bx >= 0 && by >= 0 && bx + bw <= 1280 && by + bh <= 1024) }'
    then echo "ok box centred over the calculator"
    else fail "box ${bw}x${bh}+${bx}+${by}, calculator ${cw}x${ch}+${cx}+${cy}"; cat "$tmp/err"; fi
fi
exit $failed

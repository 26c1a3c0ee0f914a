#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on the X server at every scale factor from 1 to 3: the 7 ÷ 0 box's
# frame centred over the calculator, the about box's frame centred on the work area, in
# the X server's pixels, within one logical pixel and the half pixel of an odd size.
# Needs DISPLAY (an X session with a screen large enough for 3x) and the program's folder as $1.
set -euo pipefail
bin=$1
log=$(mktemp)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -f "$log"' EXIT
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }
source "$(dirname "$0")/windows.sh"

# centred WHAT FACTOR "x y w h" CX CY: the frame's centre within tolerance of (CX, CY).
centred() {
    awk -v what="$1" -v f="$2" -v frame="$3" -v cx="$4" -v cy="$5" 'BEGIN {
        split(frame, r, " "); dx = r[1] + r[3] / 2 - cx; dy = r[2] + r[4] / 2 - cy
        printf "%s at %sx: frame %dx%d+%d+%d, (%.1f, %.1f) off centre\n", what, f, r[3], r[4], r[1], r[2], dx, dy
        exit (dx < -(f + 0.5) || dx > f + 0.5 || dy < -(f + 0.5) || dy > f + 0.5) }'
}

read -r _ _ area_w area_h < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',')
read -r area_x area_y _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',')
source "${VELMO_SCREEN_FACTORS_SH:?names the screenfactors.sh of the build}"
for factor in "${screen_factors[@]}"; do
    QT_SCALE_FACTOR=$factor LC_ALL=fr_FR.UTF-8 "$bin/CalcVelmo" >"$log" 2>&1 &
    pid=$!
    win=$(wait_window_of "$pid")
    settled "$win"
    read -r mx my mw mh < <(frame_of "$win")
    activate "$win"
    xdotool type --delay 80 "7/0="
    box=$(other_window_of "$pid" "$win")
    settled "$box"
    centred "the 7 ÷ 0 box" "$factor" "$(frame_of "$box")" "$(awk -v x="$mx" -v w="$mw" 'BEGIN {print x + w / 2}')" \
        "$(awk -v y="$my" -v h="$mh" 'BEGIN {print y + h / 2}')" || fail "the box is not centred over the calculator"
    xdotool key Return
    no_other_window "$pid" "$win"

    scale=$factor click_button "$win" "À propos"
    about=$(other_window_of "$pid" "$win")
    settled "$about"
    centred "the about box" "$factor" "$(frame_of "$about")" "$(awk -v x="$area_x" -v w="$area_w" 'BEGIN {print x + w / 2}')" \
        "$(awk -v y="$area_y" -v h="$area_h" 'BEGIN {print y + h / 2}')" || fail "the about box is not centred on the work area"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
done
echo "ok boxes centred at every factor"

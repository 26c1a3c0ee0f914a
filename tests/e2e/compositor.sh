#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on an X server of its own, at factors 1 and 2, with a compositing manager
# (xcompmgr) that starts and stops while it runs: composited, the bounding shape is lifted
# (the desktop shows behind the corners, the edge is blended on both sides) and the input
# shape is the outline; without one, the bounding shape is the outline and nothing shows
# beyond it. $1 is the program's folder, $2 the outline block; the captures go to $3
# (a temporary folder by default).
set -euo pipefail
bin=$1
mask=$2
shots=${3:-}
here=$(dirname "$0")
tmp=$(mktemp -d)
[ -n "$shots" ] || shots=$tmp
mkdir -p "$shots"
xfixture=$here/../../scripts/xfixture.sh
trap 'kill "${app:-}" "${cm:-}" 2>/dev/null || true; bash "$xfixture" stop "$tmp/x"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$here/../support/wait.sh"

# An X server without a window manager: the compositing manager is the only other client.
bash "$xfixture" start "$tmp/x" 2600x1800 --no-wm >/dev/null
export DISPLAY=$(cat "$tmp/x/display")
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
xsetroot -solid "#3c6e47"

# The program follows the compositing manager's selection (expect waits for the shapes that
# say it has): the manager's start and end are awaited there.
compositor_on() { xcompmgr & cm=$!; }
compositor_off() { kill "$cm"; wait "$cm" 2>/dev/null || true; cm=; }
shape() { /usr/bin/python3 "$here/../support/x11.py" shape "$win" "$1"; }
# shapes BOUNDING INPUT: whether the window's shapes are those rectangles.
shapes() {
    local bounding input
    bounding=$(shape bounding) input=$(shape input)
    echo "bounding shape of $(wc -l <<<"$bounding") rectangles, input shape of $(wc -l <<<"$input")"
    [ "$bounding" = "$1" ] && [ "$input" = "$2" ]
}
# captured STATE NAME: a capture of the root window, and whether it shows the outline so.
captured() {
    local x y
    import -window root "$shots/compositor-${factor}x-$2.png"
    read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    /usr/bin/python3 "$here/skinshot.py" check "$shots/compositor-${factor}x-$2.png" "$x" "$y" "$factor" "$mask" "$1"
}

# expect STATE NAME: the shapes and a capture of the root window in that state, once the
# program and the compositing manager have come to it.
expect() {
    local want_bounding want_input
    if [ "$1" = blended ]; then
        want_bounding="0 0 $((648 * factor)) $((400 * factor))"
        want_input=$outline
    else
        want_bounding=$outline
        want_input="0 0 $((648 * factor)) $((400 * factor))"  # unset: the bounding shape cuts it
    fi
    wait_for "the $1 shapes at factor $factor, $2" 60 shapes "$want_bounding" "$want_input" >/dev/null ||
        fail "factor $factor, $2: not the $1 shapes"
    wait_for "a capture of the $1 outline at factor $factor, $2" 60 captured "$1" "$2" >/dev/null ||
        fail "factor $factor, $2: the capture does not show the $1 outline"
}

start() {
    QT_SCALE_FACTOR=$factor QT_QPA_PLATFORM=xcb "$bin/CalcVelmo" &
    app=$!
    win=$(wait_for "the program's window" 60 eval "xdotool search --onlyvisible --name '^Calc Velmo\$' | head -n1 | grep .") ||
        fail "no window"
}
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=; }

for factor in 1 2; do
    outline=$(/usr/bin/python3 "$here/skinshot.py" rects "$mask" "$factor")
    [ "$factor" != 1 ] || [ "$(echo "$outline" | wc -l)" = 518 ] || fail "the outline is not 518 rectangles"

    compositor_on
    start
    expect blended composited
    compositor_off
    expect cut compositor-stopped
    compositor_on
    expect blended compositor-restarted
    stop
    compositor_off

    start
    expect cut no-compositor
    compositor_on
    expect blended compositor-started
    stop
    compositor_off
    echo "ok factor $factor: follows the compositing manager"
done

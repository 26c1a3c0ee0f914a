#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Taps on the skin (a left press and its release at 0 ms, as a touchpad gives them) never
# move the window, and a drag still does: 20 taps in a row, each followed by the pointer
# moving away, on openbox, on openbox with a compositing manager (xcompmgr), and on Wayland
# (weston nested on an X server, which takes the XTEST pointer). $1 is the program's folder,
# $2 the outline block; screenshots go to $3 (a temporary folder by default).
set -euo pipefail
bin=$1
mask=$2
here=$(dirname "$0")
tmp=$(mktemp -d)
shots=${3:-$tmp}
mkdir -p "$shots"
xfixture=$here/../../scripts/xfixture.sh
trap 'kill ${app:-} ${cm:-} ${weston:-} 2>/dev/null || true; bash "$xfixture" stop "$tmp/x"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; import -window root "$shots/taps-failure.png" 2>/dev/null || true; exit 1; }
. "$here/windows.sh"
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
tap() { /usr/bin/python3 "$here/xtest_pointer.py" tap "$@"; }
drag() { /usr/bin/python3 "$here/xtest_pointer.py" drag "$@"; }
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=; }

# The client's real position (xdotool counts a frame's offset twice).
position() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }

# x11_taps NAME: 20 taps under the crest, the window's place read after each; then a drag.
x11_taps() {
    QT_QPA_PLATFORM=xcb "$bin/CalcVelmo" &
    app=$!
    win=$(wait_window "Calc Velmo")
    /usr/bin/python3 "$here/xping.py" "$win" 10 || fail "$1: the program does not answer"
    sleep 0.5  # openbox places the window once it is mapped
    read -r x0 y0 < <(position "$win")
    import -window root "$shots/taps-$1-before.png"
    for i in $(seq 20); do
        tap $((x0 + 324)) $((y0 + 100))
        read -r x y < <(position "$win")
        if [ "$x $y" != "$x0 $y0" ]; then
            import -window root "$shots/taps-$1-moved.png"
            xdotool key Escape
            fail "$1: after tap $i of 20 the window followed the pointer from ($x0,$y0) to ($x,$y)"
        fi
    done
    import -window root "$shots/taps-$1-after.png"
    drag $((x0 + 324)) $((y0 + 100)) 30 21
    for _ in $(seq 50); do
        read -r x y < <(position "$win")
        [ "$x $y" = "$((x0 + 30)) $((y0 + 21))" ] && break
        sleep 0.1
    done
    [ "$x $y" = "$((x0 + 30)) $((y0 + 21))" ] || fail "$1: a drag of (30,21) took the window from ($x0,$y0) to ($x,$y)"
    stop
    echo "ok $1: 20 taps left the window at ($x0,$y0); a drag of (30,21) moved it to ($x,$y)"
}

bash "$xfixture" start "$tmp/x" 1600x1200 >/dev/null
export DISPLAY=$(cat "$tmp/x/display")
xsetroot -solid "#3c6e47"
x11_taps openbox
xcompmgr & cm=$!
sleep 1  # xcompmgr takes the screen
x11_taps openbox-xcompmgr
kill "$cm"; wait "$cm" 2>/dev/null || true; cm=
bash "$xfixture" stop "$tmp/x"

# Wayland: weston's X11 back end on a bare X server, the program on the Wayland plug-in.
bash "$xfixture" start "$tmp/x" 1600x1200 --no-wm >/dev/null
export DISPLAY=$(cat "$tmp/x/display")
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$tmp/weston.ini"
weston --socket=velmo-taps --idle-time=0 -c "$tmp/weston.ini" --backend=x11-backend.so --use-pixman --debug \
    --width=1400 --height=1000 >"$tmp/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/velmo-taps" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/velmo-taps" ] || { cat "$tmp/weston.log"; fail "no compositor"; }
sleep 1  # weston maps its output window
# The compositor takes the pointer once it enters its window from outside.
xdotool mousemove 1500 1100; sleep 0.3
xdotool mousemove 1399 999; sleep 0.3
env -u DISPLAY WAYLAND_DISPLAY=velmo-taps QT_QPA_PLATFORM=wayland "$bin/CalcVelmo" >"$tmp/app.log" 2>&1 &
app=$!
# where NAME: the window's place in a screenshot, the pointer out of the way.
where() {
    for _ in $(seq 30); do
        xdotool mousemove 1399 999; sleep 0.2  # the compositor sees the pointer leave the window
        rm -f "$tmp"/wayland-screenshot*.png
        (cd "$tmp" && WAYLAND_DISPLAY=velmo-taps weston-screenshooter) || fail "no screenshot"
        mv "$tmp"/wayland-screenshot*.png "$shots/taps-weston-$1.png"
        /usr/bin/python3 "$here/skinshot.py" check "$shots/taps-weston-$1.png" find find 1 "$mask" blended solid |
            sed -n 's/^at (\([0-9]*\), \([0-9]*\)).*/\1 \2/p' | grep . && return
    done
}
read -r x0 y0 < <(where before) || true
[ -n "${y0:-}" ] || fail "weston: no window in the screenshot"
for i in $(seq 20); do
    tap $((x0 + 324)) $((y0 + 100))
done
read -r x y < <(where after) || true
[ "${x:-} ${y:-}" = "$x0 $y0" ] || fail "weston: 20 taps took the window from ($x0,$y0) to (${x:-?},${y:-?})"
drag $((x0 + 324)) $((y0 + 100)) -30 21
read -r x y < <(where dragged) || true
[ "${x:-} ${y:-}" = "$((x0 - 30)) $((y0 + 21))" ] ||
    fail "weston: a drag of (-30,21) took the window from ($x0,$y0) to (${x:-?},${y:-?})"
echo "ok weston: 20 taps left the window at ($x0,$y0); a drag of (-30,21) moved it to ($x,$y)"

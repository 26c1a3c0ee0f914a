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
read -r sx sy < <(button_at skin 1)   # where the taps and drags press
tap() { /usr/bin/python3 "$here/../support/x11.py" tap "$@"; }
drag() { /usr/bin/python3 "$here/../support/x11.py" drag "$@"; }
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=; }

# The client's real position (xdotool counts a frame's offset twice).
position() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }

at() { local got; got=$(position "$1"); echo "$got"; [ "$got" = "$2" ]; }
# cm_owned: a compositing manager holds the screen's selection.
cm_owned() { /usr/bin/python3 -c 'import sys; from Xlib import display
d = display.Display(); sys.exit(d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0")) == 0)'; }

# x11_taps NAME: 20 taps under the crest, the window's place read after each; then a drag.
x11_taps() {
    QT_QPA_PLATFORM=xcb "$bin/CalcVelmo" &
    app=$!
    win=$(wait_window "Calc Velmo")
    /usr/bin/python3 "$here/../support/x11.py" ping "$win" 10 >/dev/null || fail "$1: the program does not answer"
    settled "$win"
    read -r x0 y0 < <(position "$win")
    import -window root "$shots/taps-$1-before.png"
    for i in $(seq 20); do
        tap $((x0 + sx)) $((y0 + sy))
        read -r x y < <(position "$win")
        if [ "$x $y" != "$x0 $y0" ]; then
            import -window root "$shots/taps-$1-moved.png"
            xdotool key Escape
            fail "$1: after tap $i of 20 the window followed the pointer from ($x0,$y0) to ($x,$y)"
        fi
    done
    import -window root "$shots/taps-$1-after.png"
    drag $((x0 + sx)) $((y0 + sy)) 30 21
    read -r x y < <(wait_for "the window moved by the drag of (30,21) from ($x0,$y0)" 60 \
        at "$win" "$((x0 + 30)) $((y0 + 21))") || fail "$1: a drag of (30,21) did not take the window from ($x0,$y0) there"
    stop
    echo "ok $1: 20 taps left the window at ($x0,$y0); a drag of (30,21) moved it to ($x,$y)"
}

bash "$xfixture" start "$tmp/x" 1600x1200 >/dev/null
export DISPLAY=$(cat "$tmp/x/display")
xsetroot -solid "#3c6e47"
x11_taps openbox
xcompmgr & cm=$!
wait_for "xcompmgr holding _NET_WM_CM_S0" 30 cm_owned || fail "xcompmgr does not take the screen"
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
wait_for "weston listening on velmo-taps" 30 test -S "$XDG_RUNTIME_DIR/velmo-taps" || { cat "$tmp/weston.log"; fail "no compositor"; }
wait_for "weston's window on the X server" 60 eval "xdotool search --onlyvisible --class weston | grep -q ." ||
    fail "weston shows no window"
env -u DISPLAY WAYLAND_DISPLAY=velmo-taps QT_QPA_PLATFORM=wayland "$bin/CalcVelmo" >"$tmp/app.log" 2>&1 &
app=$!
# place NAME: the window's place in a screenshot with the pointer out of the way. The
# compositor takes the pointer once it enters its window from outside: the pointer goes out
# and back in to a corner at each try.
place() {
    xdotool mousemove 1500 1100
    xdotool mousemove 1399 999
    rm -f "$tmp"/wayland-screenshot*.png
    (cd "$tmp" && WAYLAND_DISPLAY=velmo-taps weston-screenshooter) || return 1
    mv "$tmp"/wayland-screenshot*.png "$shots/taps-weston-$1.png"
    /usr/bin/python3 "$here/skinshot.py" check "$shots/taps-weston-$1.png" find find 1 "$mask" blended solid |
        sed -n 's/^at (\([0-9]*\), \([0-9]*\)).*/\1 \2/p' | grep .
}
placed_at() { local got; got=$(place "$1") || return 1; echo "$got"; [ -z "$2" ] || [ "$got" = "$2" ]; }
# where NAME [X Y]: that place, once the window is on the screen (at X Y when told).
where() { wait_for "the window${3:+ at ($2,$3)} in a screenshot" 120 placed_at "$1" "${3:+$2 $3}"; }
read -r x0 y0 < <(where before) || true
[ -n "${y0:-}" ] || fail "weston: no window in the screenshot"
for i in $(seq 20); do
    tap $((x0 + sx)) $((y0 + sy))
done
read -r x y < <(where after "$x0" "$y0") || true
[ "${x:-} ${y:-}" = "$x0 $y0" ] || fail "weston: 20 taps took the window from ($x0,$y0) to (${x:-?},${y:-?})"
drag $((x0 + sx)) $((y0 + sy)) -30 21
read -r x y < <(where dragged $((x0 - 30)) $((y0 + 21))) || true
[ "${x:-} ${y:-}" = "$((x0 - 30)) $((y0 + 21))" ] ||
    fail "weston: a drag of (-30,21) took the window from ($x0,$y0) to (${x:-?},${y:-?})"
echo "ok weston: 20 taps left the window at ($x0,$y0); a drag of (-30,21) moved it to ($x,$y)"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on Wayland with no X server. A headless weston stands in for the user's
# compositor. $1 is the program's folder, $2 the outline block; the screenshots go to $3
# (a temporary folder by default).
#  - In a session that only WAYLAND_DISPLAY tells of, the program runs and says nothing.
#  - On the toolkit's Wayland plug-in, at scales 1 and 2: the desktop shows beyond the
#    outline (the edge blended on both sides) and the skin inside it, and the input region
#    the client sends is the outline.
#  - A left drag on the skin asks the compositor to move the window, which moves it by the
#    drag (weston nested on an X server of its own, driven by xdotool).
set -euo pipefail
bin=$1
mask=$2
shots=${3:-}
here=$(dirname "$0")
runtime=$(mktemp -d)
chmod 700 "$runtime"
[ -n "$shots" ] || shots=$runtime
mkdir -p "$shots"
xfixture=$here/../../scripts/xfixture.sh
trap 'kill "${app:-}" "${weston:-}" 2>/dev/null || true; bash "$xfixture" stop "$runtime/x"; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
fail() { echo "FAIL: $*"; exit 1; }
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$runtime/weston.ini"

# compositor SOCKET OPTIONS…: a weston with a plain magenta desktop.
compositor() {
    local socket=$1
    shift
    weston --socket="$socket" --idle-time=0 -c "$runtime/weston.ini" "$@" >"$runtime/weston-$socket.log" 2>&1 &
    weston=$!
    for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
    [ -S "$runtime/$socket" ] || { cat "$runtime/weston-$socket.log"; fail "no compositor"; }
}
stop_compositor() { kill "$weston"; wait "$weston" 2>/dev/null || true; weston=; }

# screenshot SOCKET FILE
screenshot() {
    rm -f "$runtime"/wayland-screenshot*.png
    (cd "$runtime" && WAYLAND_DISPLAY=$1 weston-screenshooter) || fail "no screenshot"
    mv "$runtime"/wayland-screenshot*.png "$2"
}

# Only WAYLAND_DISPLAY tells of the session, as under some compositors.
compositor velmo-test --backend=headless-backend.so
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY=velmo-test \
    "$bin/CalcVelmo" >"$runtime/out.log" 2>&1 &
app=$!
sleep 2
kill -0 "$app" 2>/dev/null || { cat "$runtime/out.log"; fail "the program did not keep running"; }
if [ -s "$runtime/out.log" ]; then
    cat "$runtime/out.log"
    fail "the program printed something"
fi
kill "$app"; wait "$app" 2>/dev/null || true; app=
stop_compositor
echo "ok runs on Wayland without an X server, silently"

for scale in 1 2; do
    compositor velmo-$scale --backend=headless-backend.so --use-pixman --debug --width=1600 --height=1100 --scale=$scale
    env -u DISPLAY WAYLAND_DISPLAY=velmo-$scale QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
        "$bin/CalcVelmo" >"$runtime/protocol-$scale.log" 2>&1 &
    app=$!
    sleep 2.5
    screenshot velmo-$scale "$shots/wayland-${scale}x.png"
    /usr/bin/python3 "$here/skinshot.py" check "$shots/wayland-${scale}x.png" find find "$scale" "$mask" blended solid ||
        fail "at scale $scale the screenshot does not show the skin cut to its blended outline"
    /usr/bin/python3 "$here/skinshot.py" input-region "$runtime/protocol-$scale.log" "$mask" ||
        fail "at scale $scale the input region is not the outline"
    kill "$app"; wait "$app" 2>/dev/null || true; app=
    stop_compositor
    echo "ok scale $scale: translucent beyond the outline, input region the outline"
done

# The move: weston's X11 back end takes xdotool's pointer from an X server of its own.
bash "$xfixture" start "$runtime/x" 1600x1200 --no-wm >/dev/null
export DISPLAY=$(cat "$runtime/x/display")
compositor velmo-move --backend=x11-backend.so --use-pixman --debug --width=1400 --height=1000
sleep 1
# The compositor takes the pointer once it enters its window from outside.
xdotool mousemove 1500 1100; sleep 0.3
xdotool mousemove 1399 999; sleep 0.3
env -u DISPLAY WAYLAND_DISPLAY=velmo-move QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$bin/CalcVelmo" >"$runtime/protocol-move.log" 2>&1 &
app=$!
sleep 2
# where NAME: the window's place in a screenshot with the pointer out of the way (moved
# there, and moved again, until the compositor has seen it).
where() {
    for corner in 1398 1399 1398; do
        xdotool mousemove $corner 999; sleep 0.3
        screenshot velmo-move "$shots/wayland-move-$1.png"
        /usr/bin/python3 "$here/skinshot.py" check "$shots/wayland-move-$1.png" find find 1 "$mask" blended solid |
            sed -n 's/^at (\([0-9]*\), \([0-9]*\)).*/\1 \2/p' | grep . && return
    done
}
read -r x0 y0 < <(where before) || true
[ -n "${y0:-}" ] || fail "no window in the screenshot before the drag"
xdotool mousemove $((x0 + 324)) $((y0 + 100)); sleep 0.3
xdotool mousedown 1; sleep 0.3
xdotool mousemove $((x0 + 314)) $((y0 + 107)); sleep 0.3
xdotool mousemove $((x0 + 294)) $((y0 + 120)); sleep 0.3
xdotool mouseup 1; sleep 0.5
grep -Eq -- '-> xdg_toplevel@[0-9]+\.move\(' "$runtime/protocol-move.log" || fail "no move request on a left press on the skin"
read -r x1 y1 < <(where after) || true
[ -n "${y1:-}" ] || fail "no window in the screenshot after the drag"
[ "$x1 $y1" = "$((x0 - 30)) $((y0 + 20))" ] || fail "a drag of (-30,20) moved the window from ($x0,$y0) to ($x1,$y1)"
echo "ok a left drag on the skin asks the compositor to move the window: ($x0,$y0) -> ($x1,$y1)"

# A right click on the skin opens the popup menu (a popup of the window's surface); the about
# box is a window of its own, transient for the calculator.
xdotool mousemove $((x1 + 324)) $((y1 + 100)); sleep 0.3
xdotool click 3; sleep 0.8
grep -Eq -- '-> xdg_surface@[0-9]+\.get_popup\(' "$runtime/protocol-move.log" || fail "no popup menu on a right click"
xdotool key Escape; sleep 0.5
parents=$(grep -Ec -- '-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@' "$runtime/protocol-move.log" || true)
xdotool mousemove $((x1 + 325)) $((y1 + 355)); sleep 0.3
xdotool click 1; sleep 1.5
screenshot velmo-move "$shots/wayland-about.png"
[ "$(grep -Ec -- '-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@' "$runtime/protocol-move.log")" -gt "$parents" ] ||
    fail "the about box is not transient for the calculator"
echo "ok popup menu on a right click; the about box transient for the calculator"


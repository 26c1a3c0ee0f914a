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
source "$here/../support/wait.sh"
source "$here/../support/buttons.sh"
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$runtime/weston.ini"

# compositor SOCKET OPTIONS…: a weston with a plain magenta desktop.
compositor() {
    local socket=$1
    shift
    weston --socket="$socket" --idle-time=0 -c "$runtime/weston.ini" "$@" >"$runtime/weston-$socket.log" 2>&1 &
    weston=$!
    wait_for "weston listening on $socket" 30 test -S "$runtime/$socket" || { cat "$runtime/weston-$socket.log"; fail "no compositor"; }
}
stop_compositor() { kill "$weston"; wait "$weston" 2>/dev/null || true; weston=; }

# screenshot SOCKET FILE
screenshot() {
    rm -f "$runtime"/wayland-screenshot*.png
    (cd "$runtime" && WAYLAND_DISPLAY=$1 weston-screenshooter) || fail "no screenshot"
    mv "$runtime"/wayland-screenshot*.png "$2"
}
# skin_shown SOCKET FILE: a screenshot, and whether it shows the skin cut to its blended
# outline (where it is: skinshot.py's line "at (X, Y): …").
skin_shown() {
    screenshot "$1" "$2"
    /usr/bin/python3 "$here/skinshot.py" check "$2" find find "${3:-1}" "$mask" blended solid
}

# Only WAYLAND_DISPLAY tells of the session, as under some compositors. Once its first frame
# is on the screen, the program still runs and has said nothing.
compositor velmo-test --backend=headless-backend.so --use-pixman --debug
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY=velmo-test \
    "$bin/CalcVelmo" >"$runtime/out.log" 2>&1 &
app=$!
wait_for "the program's first frame on the screen" 120 skin_shown velmo-test "$shots/wayland-session.png" >/dev/null ||
    { cat "$runtime/out.log"; fail "the program's window never showed"; }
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
    # The first frame may come seconds late on a busy machine, under the sanitizers.
    wait_for "the skin cut to its blended outline at scale $scale" 120 skin_shown velmo-$scale "$shots/wayland-${scale}x.png" "$scale" ||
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
wait_for "weston's window on the X server" 60 eval "xdotool search --onlyvisible --class weston | grep -q ." ||
    fail "weston shows no window"
env -u DISPLAY WAYLAND_DISPLAY=velmo-move QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$bin/CalcVelmo" >"$runtime/protocol-move.log" 2>&1 &
app=$!
# place NAME: the window's place in a screenshot with the pointer out of the way. The
# compositor takes the pointer once it enters its window from outside, and draws it where it
# last saw it: the pointer goes out and back in to a corner at each try.
place() {
    xdotool mousemove 1500 1100
    xdotool mousemove 1399 999
    skin_shown velmo-move "$shots/wayland-move-$1.png" | sed -n 's/^at (\([0-9]*\), \([0-9]*\)).*/\1 \2/p' | grep .
}
# where NAME [X Y]: that place, once the window is on the screen (at X Y when told).
where() {
    local what="the window in a screenshot" want=
    [ $# -lt 3 ] || { what="the window at ($2,$3) in a screenshot"; want="$2 $3"; }
    wait_for "$what" 120 placed_at "$1" "$want"
}
placed_at() { local got; got=$(place "$1") || return 1; echo "$got"; [ -z "$2" ] || [ "$got" = "$2" ]; }
# count PATTERN: the requests of that kind in the program's protocol log so far.
count() { grep -Ec -- "$1" "$runtime/protocol-move.log" || true; }
more() { local n; n=$(count "$1"); echo "$n requests"; [ "$n" -gt "$2" ]; }
read -r x0 y0 < <(where before) || true
[ -n "${y0:-}" ] || fail "no window in the screenshot before the drag"
# A hand's pace between the press, the moves and the release.
read -r sx sy < <(button_at skin 1)
xdotool mousemove $((x0 + sx)) $((y0 + sy)); sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove $((x0 + sx - 10)) $((y0 + sy + 7)); sleep 0.2
xdotool mousemove $((x0 + sx - 30)) $((y0 + sy + 20)); sleep 0.2
xdotool mouseup 1
move='-> xdg_toplevel@[0-9]+\.move\('
wait_for "a move request" 30 more "$move" 0 >/dev/null || fail "no move request on a left press on the skin"
read -r x1 y1 < <(where after $((x0 - 30)) $((y0 + 20))) || true
[ -n "${y1:-}" ] || fail "no window in the screenshot after the drag"
[ "$x1 $y1" = "$((x0 - 30)) $((y0 + 20))" ] || fail "a drag of (-30,20) moved the window from ($x0,$y0) to ($x1,$y1)"
echo "ok a left drag on the skin asks the compositor to move the window: ($x0,$y0) -> ($x1,$y1)"

# A right click on the skin opens the popup menu (a popup of the window's surface); the about
# box is a window of its own, transient for the calculator.
popup='-> xdg_surface@[0-9]+\.get_popup\('
closed='-> xdg_popup@[0-9]+\.destroy\('
parent='-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@'
xdotool mousemove $((x1 + sx)) $((y1 + sy))
sleep 0.1   # the hand comes to rest before it clicks
xdotool click 3
wait_for "the popup menu" 30 more "$popup" 0 >/dev/null || fail "no popup menu on a right click"
closed_before=$(count "$closed")
xdotool key Escape
wait_for "the popup menu closed" 30 more "$closed" "$closed_before" >/dev/null || fail "the popup menu stays open"
parents=$(count "$parent")
read -r ax ay < <(button_at "À propos" 1)
xdotool mousemove $((x1 + ax)) $((y1 + ay))
sleep 0.1   # the hand comes to rest before it clicks
xdotool click 1
wait_for "the about box, transient for the calculator" 60 more "$parent" "$parents" >/dev/null ||
    fail "the about box is not transient for the calculator"
screenshot velmo-move "$shots/wayland-about.png"
echo "ok popup menu on a right click; the about box transient for the calculator"


#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The toolkit's choices with a working X server: the -platform and -display arguments honoured
# and checked, every other toolkit argument ignored, a mute compositor skipped for the X server
# after it in the list, a Wayland session run natively on Wayland unless xcb is asked for, and
# scale settings brought to the supported factors 1 to 3.
# Needs DISPLAY (the X session fixture, 1280 × 1024) and the program's folder as $1.
set -uo pipefail
bin=$1
program=$bin/CalcVelmo
tmp=$(mktemp -d)
chmod 700 "$tmp"
trap 'kill ${app:-} ${mute_wayland:-} ${weston:-} 2>/dev/null; rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
source "$(dirname "$0")/windows.sh"
cr=$'\r'
no_display="Calc Velmo : aucun affichage disponible \\(ni serveur X ni compositeur Wayland\\) ; vérifiez la variable DISPLAY ou WAYLAND_DISPLAY\\.$cr"
export XDG_RUNTIME_DIR=$tmp

/usr/bin/python3 "$(dirname "$0")/fake_display.py" unix "$tmp/mute-0" >/dev/null & mute_wayland=$!
wait_for "the mute compositor listening" 30 test -S "$tmp/mute-0" || fail "no mute compositor"

# started <env assignments…> -- <args…>: starts the program in the background as $app.
started() {
    local assignments=()
    while [ "$1" != -- ]; do assignments+=("$1"); shift; done
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${assignments[@]}" \
        "$program" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null &
    app=$!
}

# x_window: the id of the program's visible X window, or nothing once it has ended or after 60 s.
x_window() { wait_for "an X window of process $app" 60 x_window_or_end; }
x_window_or_end() { visible_of "$app" || ! kill -0 "$app" 2>/dev/null; }

stopped() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=; }

# geometry WINDOW: "X Y W H" of the window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# refused <name> <stderr pattern> <env…> -- <args…>: status 1 and that one French line.
refused() {
    local name=$1 err=$2
    shift 2
    started "$@"
    wait "$app"; local got=$?; app=
    if [ "$got" -ne 1 ]; then fail "$name: status $got, not 1"; cat "$tmp/err"
    elif ! tr '\n' '\r' <"$tmp/err" | grep -qxE -- "$err"; then fail "$name: standard error differs"; cat "$tmp/err"
    else echo "ok $name"; fi
}

# opens_on_x <name> <width> <height> <env…> -- <args…>: an X window of that size, centred on
# the screen (within a pixel, for fractional factors) or at its top left when larger.
opens_on_x() {
    local name=$1 width=$2 height=$3
    shift 3
    started "$@"
    local win
    win=$(x_window)
    if [ -z "$win" ]; then fail "$name: no X window"; cat "$tmp/err"; stopped; return; fi
    # Placed by the program as it maps the window; the window manager may take a moment.
    if wait_for "the window $width × $height centred" 30 centred "$win" "$width" "$height" >/dev/null
    then echo "ok $name"; else fail "$name: window at $(geometry "$win"), not $width × $height centred"; fi
    stopped
}
centred() {
    local got
    got=$(geometry "$1")
    echo "$got"
    awk -v w="$2" -v h="$3" '
        function centre(screen, size) { return size >= screen ? 0 : int((screen - size) / 2) }
        function near(a, b) { return a - b <= 1 && b - a <= 1 }
        { exit !($3 == w && $4 == h && near($1, centre(1280, w)) && near($2, centre(1024, h))) }' <<<"$got"
}

opens_on_x "no argument" 648 400 --
opens_on_x "display argument without DISPLAY" 648 400 -u DISPLAY -- -display "$DISPLAY"
opens_on_x "other toolkit arguments ignored" 648 400 -- \
    -qwindowgeometry 100x100+5+5 -geometry 100x100+5+5 -reverse -style windows -qwindowtitle X
opens_on_x "mute compositor skipped for the X server" 648 400 WAYLAND_DISPLAY=mute-0 QT_QPA_PLATFORM="wayland;xcb" --
refused "display argument names a server that is gone" "$no_display" -- -display :99
refused "platform argument unsupported" \
    "Calc Velmo : module d'affichage « nonexistent » non pris en charge \\(xcb, wayland, wayland-egl ou offscreen\\)\\.$cr" \
    -- -platform nonexistent

# Scale settings: the window's size at the factor used; what was out of range is said.
while read -r setting width height said; do
    opens_on_x "$setting" "$width" "$height" "$setting" --
    if [ "$said" = yes ]; then grep -q "^Calc Velmo : ${setting%%=*}=« ${setting#*=} » n'est pas pris en charge" "$tmp/err" \
        || fail "$setting: not said"
    elif [ -s "$tmp/err" ] && grep -q "^Calc Velmo" "$tmp/err"; then fail "$setting: said"; fi
done <<'TABLE'
QT_SCALE_FACTOR=1.5 972 600 no
QT_SCALE_FACTOR=3 1944 1200 no
QT_SCALE_FACTOR=100 1944 1200 yes
QT_SCALE_FACTOR=1e9 1944 1200 yes
QT_SCALE_FACTOR=0 648 400 yes
QT_SCALE_FACTOR=-1 648 400 yes
QT_SCALE_FACTOR=grand 648 400 yes
QT_SCREEN_SCALE_FACTORS=10 1944 1200 yes
QT_FONT_DPI=1000 1944 1200 yes
TABLE

# Its scale line written to a closed pipe, the program still opens.
{ env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_SCALE_FACTOR=100 "$program" 2>&1 </dev/null &
  echo $! >"$tmp/pid"; wait; } | true &
wait_for "the program started behind a closed pipe" 30 test -s "$tmp/pid" || fail "the program did not start"
app=$(cat "$tmp/pid")
[ -n "$(x_window)" ] && echo "ok standard error closed, the program runs" || fail "standard error closed: no window"
stopped

# A Wayland session with XWayland: natively on Wayland; QT_QPA_PLATFORM=xcb picks the X server.
weston --backend=headless-backend.so --use-pixman --socket=velmo-choice --idle-time=0 >"$tmp/weston.log" 2>&1 &
weston=$!
if wait_for "the compositor listening" 30 test -S "$tmp/velmo-choice"; then
    started WAYLAND_DISPLAY=velmo-choice XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=1 --
    # Its window's title, as the program's protocol log says it sent it; or its end.
    wayland_window() { grep -q "xdg_toplevel@[0-9]*\.set_title(\"Calc Velmo\")" "$tmp/err" || ! kill -0 "$app" 2>/dev/null; }
    wait_for "the program's Wayland window" 60 wayland_window || true
    if ! kill -0 "$app" 2>/dev/null; then fail "Wayland session: the program ended"; cat "$tmp/err"
    elif [ -n "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null)" ]; then fail "Wayland session: an X window"
    elif ! grep -q "xdg_toplevel@[0-9]*\.set_title(\"Calc Velmo\")" "$tmp/err"; then fail "Wayland session: no Wayland window"
    else echo "ok Wayland session, natively"; fi
    stopped
    opens_on_x "Wayland session, xcb asked for" 648 400 WAYLAND_DISPLAY=velmo-choice XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb --
else
    fail "no compositor"; cat "$tmp/weston.log"
fi
exit $failed

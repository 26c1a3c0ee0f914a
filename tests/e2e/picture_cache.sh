#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The unpacked-picture cache on the real program at 2x: the first start with an empty cache
# folder writes the bundle; the second maps it (its pictures are the file's pages) and shows the
# very same window; a cache home that cannot be made changes nothing on screen. Needs DISPLAY
# (the X session fixture); $1 is the program's folder.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'kill ${app:-} 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/windows.sh"
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_CACHE_HOME
bundle=$HOME/.cache/calcvelmo/pictures.bundle

bundle_mapped() { grep -q " $bundle\$" "/proc/$1/maps" || { echo "no mapping of the bundle"; return 1; }; }
# heap PID: the heap's dirty kilobytes, for the log.
heap() { awk '/^[0-9a-f]+-/ {heap = ($6 == "[heap]")} heap && /^Private_Dirty/ {kb += $2} END {print kb}' "/proc/$1/smaps"; }

# start NAME: starts the program, waits for its window to stand still and captures it.
start() {
    "$bin/CalcVelmo" >"$tmp/$1.log" 2>&1 & app=$!
    win=$(wait_window_of "$app")
    settled "$win"
    import -window "$win" "$tmp/$1.png" || fail "no capture of the window ($1)"
}
stop() {
    kill "$app"
    wait_exit "$app"
    app=
}
same_pixels() { # A B
    local differ
    differ=$(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "$2 differs from $1 in $differ pixels"
}

start cold
wait_for "the bundle written after the first frame" 30 test -s "$bundle" || fail "no bundle at $bundle"
echo "cold start: heap $(heap "$app") kB dirty"
stop
[ "$(stat -c %a "$(dirname "$bundle")")" = 700 ] || fail "the cache folder is not the user's alone"

start warm
bundle_mapped "$app" || fail "the second start does not map the bundle"
echo "warm start: heap $(heap "$app") kB dirty; bundle: $(awk -v b=" $bundle" '/^[0-9a-f]+-/ {on = (substr($0, length($0) - length(b) + 1) == b)} on && /^Rss/ {kb += $2} END {print kb}' "/proc/$app/smaps") kB resident"
stop
same_pixels cold warm

# A cache home under a regular file: no folder can be made, and the window is the same.
touch "$tmp/file"
XDG_CACHE_HOME=$tmp/file/cache start unwritable
stop
same_pixels cold unwritable
echo "PASS"

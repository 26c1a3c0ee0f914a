#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The help viewer of the real program through the accessibility bus, as a screen reader
# sees it once F1 has opened it: a frame with a French name, its contents, page, splitter
# and buttons named in French, and no column header. Runs a private session bus and the
# AT-SPI bus launcher; needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
cleanup() {
    kill "${pid:-}" "${launcher:-}" 2>/dev/null || true
    [ -s "$tmp/bus.pid" ] && kill "$(cat "$tmp/bus.pid")" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null || true; exit 1; }
source "$here/windows.sh"

dbus-daemon --session --fork --print-address=1 --print-pid=3 >"$tmp/bus.address" 3>"$tmp/bus.pid" \
    || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=fr_FR.UTF-8 LANGUAGE= "$bin/CalcVelmo" >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key F1
wait_window "Aide de Calc Velmo" >/dev/null

/usr/bin/python3 "$here/help_accessibility.py" || fail "the help viewer's accessibility tree"
echo "ok the help viewer is a frame whose parts have French names, without a column header"

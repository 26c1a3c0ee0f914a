#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's display through the accessibility bus: the caret a screen reader is told
# of is the caret the display has. Runs a private session bus and the AT-SPI bus launcher;
# needs DISPLAY (the X session fixture) and the program's folder as $1.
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
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=fr_FR.UTF-8 LANGUAGE= "$bin/CalcVelmo" >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
xdotool windowactivate --sync "$win" 2>/dev/null || true

/usr/bin/python3 "$here/caret_events.py" || fail "the display's caret events"
echo "ok the caret events follow the display's caret"

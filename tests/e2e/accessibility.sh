#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program through the accessibility bus, as a screen reader sees it:
# every button and the display have a French name of their own, and the
# display's value is its text; the window is a frame, the decimals group
# radio buttons, the display read-only, and a typed digit is heard once, as
# its final text. Under fr_FR the program has loaded the toolkit's
# French translation (the file is mapped into the process).
# Runs a private session bus and the AT-SPI bus launcher; needs DISPLAY
# (the X session fixture) and the program's folder as $1.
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
source "$(dirname "$0")/windows.sh"

dbus-daemon --session --fork --print-address=1 --print-pid=3 >"$tmp/bus.address" 3>"$tmp/bus.pid" \
    || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
bus_named() { dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'; }
wait_for "the accessibility bus launcher on the session bus" 30 bus_named || fail "no accessibility bus"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=fr_FR.UTF-8 LANGUAGE= "$bin/CalcVelmo" >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
activate "$win"

/usr/bin/python3 "$here/accessibility.py" || fail "the accessibility tree"
echo "ok every button and the display have a name of their own, the roles and states a screen reader needs"


grep -q '/qtbase_fr\.qm$' "/proc/$pid/maps" || fail "the toolkit's French translation is not loaded"
echo "ok the toolkit's French translation is loaded"

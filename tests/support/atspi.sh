# SPDX-License-Identifier: MIT
# Sourced by the test scripts that read the real program over AT-SPI, after windows.sh.
#
# atspi_session: $tmp, a folder removed at exit with the program ($pid) and both buses ended;
#   fail, which shows the program's output; then atspi_bus "$tmp".
# atspi_bus DIR: a private session bus (exported in DBUS_SESSION_BUS_ADDRESS) and the AT-SPI
#   bus launcher on it, awaited; DIR keeps the bus's address and pid.
# atspi_stop DIR: ends both.
# atspi_program BIN: the program in BIN started with accessibility on, in French, its output
#   in $tmp/log, as $pid, with its window as $win, activated.

atspi_session() {
    tmp=$(mktemp -d)
    trap 'kill "${pid:-}" 2>/dev/null || true; atspi_stop "$tmp"; rm -rf "$tmp"' EXIT
    fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null || true; exit 1; }
    atspi_bus "$tmp"
}

atspi_bus() {
    dbus-daemon --session --fork --print-address=1 --print-pid=3 >"$1/bus.address" 3>"$1/bus.pid" \
        || fail "no session bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$1/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    atspi_launcher=$!
    wait_for "the accessibility bus launcher on the session bus" 30 atspi_bus_named || fail "no accessibility bus"
}

atspi_bus_named() {
    dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}

atspi_stop() {
    kill "${atspi_launcher:-}" 2>/dev/null || true
    [ ! -s "$1/bus.pid" ] || kill "$(cat "$1/bus.pid")" 2>/dev/null || true
}

atspi_program() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=fr_FR.UTF-8 LANGUAGE= "$1/CalcVelmo" >"$tmp/log" 2>&1 &
    pid=$!
    win=$(wait_window_of "$pid")
    activate "$win"
}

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
    kill "${pid:-}" 2>/dev/null || true
    atspi_stop "$tmp"
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null || true; exit 1; }
source "$here/windows.sh"
source "$(dirname "$0")/../support/atspi.sh"

atspi_bus "$tmp"
atspi_program "$bin"

/usr/bin/python3 "$here/caret_events.py" || fail "the display's caret events"
echo "ok the caret events follow the display's caret"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's display through the accessibility bus: the caret a screen reader is told
# of is the caret the display has. Runs a private session bus and the AT-SPI bus launcher;
# needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
here=$(dirname "$0")
source "$here/windows.sh"
source "$here/../support/atspi.sh"

atspi_session
atspi_program "$bin"

/usr/bin/python3 "$here/caret_events.py" || fail "the display's caret events"
echo "ok the caret events follow the display's caret"

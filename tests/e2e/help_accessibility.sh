#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The help viewer of the real program through the accessibility bus, as a screen reader
# sees it once F1 has opened it: a frame with a French name, its contents, page, splitter
# and buttons named in French, and no column header. Runs a private session bus and the
# AT-SPI bus launcher; needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
here=$(dirname "$0")
source "$here/windows.sh"
source "$here/../support/atspi.sh"

atspi_session
atspi_program "$bin"
xdotool key F1
wait_window "Aide de Calc Velmo" >/dev/null

/usr/bin/python3 "$here/help_accessibility.py" || fail "the help viewer's accessibility tree"
echo "ok the help viewer is a frame whose parts have French names, without a column header"

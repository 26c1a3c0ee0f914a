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
source "$here/windows.sh"
source "$here/../support/atspi.sh"

atspi_session
atspi_program "$bin"

/usr/bin/python3 "$here/accessibility.py" || fail "the accessibility tree"
echo "ok every button and the display have a name of their own, the roles and states a screen reader needs"


grep -q '/qtbase_fr\.qm$' "/proc/$pid/maps" || fail "the toolkit's French translation is not loaded"
echo "ok the toolkit's French translation is loaded"

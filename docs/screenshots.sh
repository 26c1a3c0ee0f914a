#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the screenshots of docs/ from a build, on private X servers with openbox: the main
# window over a contrasting desktop, at 1x and at 2x; the 7 ÷ 0 box over it; the about box;
# the help viewer beside the calculator.
# Usage: bash docs/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build-dev}/bin

# shoot SCALE SUFFIX: the pictures at that scale factor, named NAME$SUFFIX.png.
shoot() {
  QT_SCALE_FACTOR=$1 bash scripts/xsession.sh --screen "$3" bash -c '
    set -euo pipefail
    scale=$1 suffix=$2 bin=$3
    at() { xdotool mousemove --window "$win" "$(($1 * scale))" "$(($2 * scale))"; }
    xsetroot -solid "#3c6e47"
    "$bin/CalcVelmo" & pid=$!
    for _ in $(seq 100); do win=$(xdotool search --onlyvisible --name "^Calc Velmo$" | head -n1) && [ -n "$win" ] && break; sleep 0.1; done
    xdotool mousemove 5 5; sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "$(((648 + 40) * scale))x$(((400 + 40) * scale))+$((X - 20 * scale))+$((Y - 20 * scale))" \
      +repage "docs/main-window$suffix.png"
    [ "$suffix" = "" ] || { kill "$pid"; exit 0; }

    xdotool windowactivate --sync "$win"; xdotool type --delay 50 "7/0="; sleep 1
    xdotool mousemove 5 5; sleep 0.3
    import -window root -crop "688x440+$((X - 20))+$((Y - 20))" +repage docs/error-box.png
    xdotool key Return; sleep 0.5

    at 326 355; xdotool click 1; sleep 1
    about=$(xdotool search --onlyvisible --name "^A propos de...$" | head -n1)
    xdotool mousemove 5 5; sleep 0.3
    import -window "$about" -frame docs/about-box.png
    xdotool key alt+f; sleep 0.3

    at 179 355; xdotool click 1; sleep 1.5
    xdotool mousemove 5 5; sleep 0.3
    import -window root docs/help-viewer.png
    kill "$pid"
  ' _ "$1" "$2" "$PWD/$bin"
}

shoot 1 "" 1280x1024
shoot 2 -2x 2560x2048
# The whole screen is kept for the help viewer: scale it to half for the page.
mogrify -resize 50% docs/help-viewer.png

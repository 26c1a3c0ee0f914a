#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the screenshots of docs/ from a build: the main window over a contrasting
# desktop, and the about box, on a private X server with openbox.
# Usage: bash docs/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build-dev}/bin
exec bash scripts/xsession.sh bash -c '
  set -euo pipefail
  xsetroot -solid "#3c6e47"
  "$1/CalcVelmo" & pid=$!
  for _ in $(seq 100); do win=$(xdotool search --onlyvisible --name "^Calc Velmo$" | head -n1) && [ -n "$win" ] && break; sleep 0.1; done
  xdotool mousemove 5 5; sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "688x440+$((X - 20))+$((Y - 20))" +repage docs/main-window.png
  xdotool mousemove --window "$win" 326 355 click 1; sleep 1
  about=$(xdotool search --onlyvisible --name "^A propos de...$" | head -n1)
  xdotool mousemove 5 5; sleep 0.3
  import -window "$about" -frame docs/about-box-x11.png
  xdotool key alt+f; sleep 0.3
  kill "$pid"
' _ "$PWD/$bin"

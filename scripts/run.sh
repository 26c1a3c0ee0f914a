#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts the calculator. Without a display
# it runs the calculator on a virtual one (Xvfb), saves a screenshot, prints its
# path and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${VELMO_BUILD_DIR:-build-dev}
program="$build/bin/CalcVelmo"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

shot="$PWD/$build/calcvelmo-screenshot.png"
echo "No display is available: running Calc Velmo on a virtual display (Xvfb)."
bash scripts/xsession.sh bash -c '
  xsetroot -solid "#3c6e47" 2>/dev/null || true
  "$1" & pid=$!
  for _ in $(seq 100); do xdotool search --name "^Calc Velmo$" >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool mousemove 0 0
  sleep 1
  import -window root "$2"
  kill "$pid"
' _ "$PWD/$program" "$shot"
echo "Screenshot: $shot"

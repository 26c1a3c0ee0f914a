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
  source tests/support/wait.sh
  xsetroot -solid "#3c6e47" 2>/dev/null || true
  "$1" & pid=$!
  xdotool mousemove 0 0
  # The screen taken once the window is drawn: the middle of the window no longer the background.
  drawn() {
    local win x y
    win=$(xdotool search --onlyvisible --name "^Calc Velmo\$" 2>/dev/null | head -n1) || return 1
    [ -n "$win" ] || { echo "no window yet"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root "$2" || return 1
    x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
    [ "$(convert "$2" -format "%[hex:p{$x,$y}]" info:)" != 3C6E47 ] || { echo "the window is not drawn yet"; return 1; }
  }
  wait_for "the calculator drawn on the virtual display" 60 drawn "$1" "$2"
  status=$?
  kill "$pid"
  exit $status
' _ "$PWD/$program" "$shot"
echo "Screenshot: $shot"

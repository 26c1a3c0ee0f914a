#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time: from launching the program to its window being mapped, five runs
# on a private X server with openbox. Usage: bash bench/startup.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
program="$PWD/${1:-build}/bin/CalcVelmo"
exec bash scripts/xsession.sh bash -c '
  for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$1" & pid=$!
    until xdotool search --onlyvisible --name "^Calc Velmo$" >/dev/null 2>&1; do sleep 0.01; done
    echo "run $run: mapped after $(( ($(date +%s%N) - start) / 1000000 )) ms"
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
' _ "$program"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In a Wayland session with no X server the program still runs, unshaped, and says
# nothing. A headless weston stands in for the user's compositor. $1 is the program's folder.
set -euo pipefail
bin=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "${app:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=velmo-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/velmo-test" ] && break; sleep 0.05; done
[ -S "$runtime/velmo-test" ] || { cat "$runtime/weston.log"; echo "FAIL: no compositor"; exit 1; }

# Only WAYLAND_DISPLAY tells of the session, as under some compositors.
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY=velmo-test \
    "$bin/CalcVelmo" >"$runtime/out.log" 2>&1 &
app=$!
sleep 2
kill -0 "$app" 2>/dev/null || { cat "$runtime/out.log"; echo "FAIL: the program did not keep running"; exit 1; }
if [ -s "$runtime/out.log" ]; then
    cat "$runtime/out.log"
    echo "FAIL: the program printed something"
    exit 1
fi
echo "ok runs on Wayland without an X server, silently"

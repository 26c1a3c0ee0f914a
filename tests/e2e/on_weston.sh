#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a client of a headless weston of its own (a plain desktop of 1024 × 768,
# rendered, so that weston-screenshooter can take it) on the toolkit's Wayland plug-in;
# the command's status is the script's.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "${weston:-}" 2>/dev/null || true; wait "${weston:-}" 2>/dev/null || true; rm -rf "$runtime"' EXIT
printf '[shell]\nbackground-color=0xffff00ff\npanel-position=none\n' >"$runtime/weston.ini"
XDG_RUNTIME_DIR=$runtime weston --socket=velmo --idle-time=0 -c "$runtime/weston.ini" --backend=headless-backend.so \
    --use-pixman --debug --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 200); do [ -S "$runtime/velmo" ] && break; sleep 0.05; done
[ -S "$runtime/velmo" ] || { cat "$runtime/weston.log"; echo "FAIL: no compositor on $runtime/velmo"; exit 1; }
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=velmo QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"

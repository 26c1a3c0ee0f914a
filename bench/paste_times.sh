#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long "Coller" holds the window and how long until its outcome, for each kind of
# clipboard owner of tests/support/clipboard_owner.py, on a private Xvfb with openbox.
# Usage: bench/paste_times.sh [folder of CalcVelmo]  (default build-dev/bin)
# For each owner: "held" is the longest the window left the window manager's ping
# unanswered while the paste ran; "outcome" the time from the click to the box or the new
# text (to within the second a copy of the display takes).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build-dev/bin}
tmp=$(mktemp -d)
fixture=$here/scripts/xfixture.sh
cleanup() {
    kill "${owner:-}" "${pid:-}" 2>/dev/null || true
    bash "$fixture" stop "$tmp" >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
bash "$fixture" start "$tmp" >/dev/null
DISPLAY=$(cat "$tmp/display")
export DISPLAY
source "$here/tests/e2e/windows.sh"
now() { date +%s.%N; }

LC_ALL=fr_FR.UTF-8 "$bin/CalcVelmo" >"$tmp/log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
xdotool windowactivate --sync "$win" 2>/dev/null || true

printf '%-10s %8s %8s  %s\n' owner held/s outcome/s "what the window did"
set +e  # one owner that misbehaves worse than planned must not end the table
for mode in mute targets incr-dies slow-incr; do
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool type --delay 40 " 12345"
    /usr/bin/python3 "$here/tests/support/clipboard_owner.py" "$mode" >"$tmp/owner" &
    owner=$!
    for _ in $(seq 100); do grep -q ready "$tmp/owner" && break; sleep 0.05; done
    click_button "$win" skin 3; sleep 0.3
    xdotool key Down Down; sleep 0.1
    start=$(now)
    rm -f "$tmp/box"
    # Notes when a second window of the program's name (the box) appears.
    ( while [ "$(xdotool search --onlyvisible --name '^Calc Velmo$' 2>/dev/null | wc -l)" -lt 2 ]; do
          sleep 0.02; done; now >"$tmp/box" ) &
    watcher=$!
    xdotool key Return
    held=0 outcome="" end=""
    for _ in $(seq 400); do
        # The ping's round trip alone (no answer within 30 s counts as 30 s).
        rt=$(/usr/bin/python3 "$here/tests/support/x11.py" ping "$win" 30 2>/dev/null) || rt=30
        held=$(echo "if ($rt > $held) $rt else $held" | bc)
        [ -s "$tmp/box" ] && break
        # The text has arrived when a copy of the display no longer gives 12345.
        c=$(copied | head -c 20)
        [ -s "$tmp/box" ] && break
        if [ -n "$c" ] && [ "$c" != "12345" ]; then outcome="shows ${c:0:10}"; end=$(now); break; fi
        sleep 0.05
    done
    if [ -s "$tmp/box" ]; then outcome="box"; end=$(cat "$tmp/box"); fi
    kill "$watcher" 2>/dev/null || true
    printf '%-10s %8.2f %8.2f  %s\n' "$mode" "$held" "$(echo "$end - $start" | bc)" "${outcome:-nothing}"
    xdotool key Return; sleep 0.3   # closes the box, if any
    kill "$owner" 2>/dev/null || true; wait "$owner" 2>/dev/null || true
done

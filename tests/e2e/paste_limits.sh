#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under an address-space limit (ulimit -v 2500000, as a small machine or a
# user's limit gives): 400 MB of digits pasted from another program, then an owner that sends
# without end. Each paste is refused with a box (its French text is checked by tst_paste_x11),
# the display keeps its number (a copy gives «15» back), and the program goes on. Prints the
# program's peak memory.
# Needs DISPLAY (the X session fixture), the program's folder as $1 and the owner script as $2.
set -euo pipefail
bin=$1 owner_script=$2
log=$(mktemp) ready=$(mktemp)
trap 'kill "${pid:-}" "${xclip_pid:-}" "${owner_pid:-}" 2>/dev/null || true; rm -f "$log" "$ready"' EXIT
fail() { echo "FAIL: $*"; cat "$log"; exit 1; }
source "$(dirname "$0")/windows.sh"
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Visible windows other than the main window and the popup menu (which bears the title too).
boxes() {
    local n=0 id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q -E "POPUP_MENU|DROPDOWN_MENU" && continue
        n=$((n + 1))
    done
    echo "$n"
}

# AddressSanitizer reserves terabytes of address space for its shadow: no limit can hold it.
# The bound on a paste is still checked there, without the limit.
limit=2500000
if [ -n "${ASAN_OPTIONS:-}" ] || ldd "$bin/CalcVelmo" 2>/dev/null | grep -q libasan; then
    limit=unlimited
    echo "no address-space limit: AddressSanitizer reserves more than any limit"
fi
(ulimit -v "$limit" && exec "$bin/CalcVelmo") >"$log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool type --delay 150 "15"   # paced as a person types
[ "$(copied)" = 15 ] || fail "the display does not hold 15 before the pastes"

# refused LABEL: "Coller" brings a box; once it is closed the display still holds 15.
refused() {
    click_button "$win" skin 3
    for _ in $(seq 100); do [ "$(windows)" -gt 1 ] && break; sleep 0.1; done
    [ "$(windows)" -gt 1 ] || fail "$1: no popup menu"
    xdotool key Down Down Return
    for _ in $(seq 600); do
        [ "$(boxes)" -gt 0 ] && break
        kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
        sleep 0.1
    done
    [ "$(boxes)" -gt 0 ] || fail "$1: no box within 60 s"
    kill "${xclip_pid:-}" "${owner_pid:-}" 2>/dev/null || true
    xclip_pid= owner_pid=
    xdotool key Return
    for _ in $(seq 100); do [ "$(boxes)" -eq 0 ] && break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
    [ "$(copied)" = 15 ] || fail "$1: the display no longer holds 15"
    echo "ok $1: refused with a box, 15 kept ($(awk '/^VmHWM:/ { print $2, $3 }' "/proc/$pid/status") at most)"
}

head -c 419430400 /dev/zero | tr '\0' '7' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
xclip_pid=$!
# xclip owns the clipboard once it has read its input: its targets, not the program's.
for _ in $(seq 300); do
    [ "$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null | sort | tr '\n' ' ')" = "TARGETS UTF8_STRING " ] && break
    sleep 0.1
done
refused "400 MB of digits"

/usr/bin/python3 "$owner_script" endless-incr >"$ready" 2>&1 &
owner_pid=$!
for _ in $(seq 100); do grep -q ready "$ready" && break; sleep 0.1; done
refused "an owner that sends without end"

kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

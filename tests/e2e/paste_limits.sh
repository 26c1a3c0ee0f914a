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
# menu_open, box_shown, box_closed: for wait_for, saying what they see.
menu_open() { local n; n=$(windows); echo "$n visible windows"; [ "$n" -gt 1 ]; }
box_shown() { local n; n=$(boxes); echo "$n boxes"; [ "$n" -gt 0 ]; }
box_closed() { local n; n=$(boxes); echo "$n boxes"; [ "$n" -eq 0 ]; }
still_running() { running "$pid" || fail "$1: the program ended"; }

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
    wait_for "the popup menu" 10 menu_open >/dev/null || fail "$1: no popup menu"
    xdotool key Down Down Return
    wait_for "the box refusing the paste" 60 box_shown >/dev/null || { still_running "$1"; fail "$1: no box"; }
    kill "${xclip_pid:-}" "${owner_pid:-}" 2>/dev/null || true
    xclip_pid= owner_pid=
    xdotool key Return
    wait_for "the box closed" 10 box_closed >/dev/null || { still_running "$1"; fail "$1: the box stays open"; }
    still_running "$1"
    [ "$(copied)" = 15 ] || fail "$1: the display no longer holds 15"
    echo "ok $1: refused with a box, 15 kept ($(awk '/^VmHWM:/ { print $2, $3 }' "/proc/$pid/status") at most)"
}

head -c 419430400 /dev/zero | tr '\0' '7' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
xclip_pid=$!
# xclip owns the clipboard once it has read its input: its targets, not the program's.
xclip_targets() {
    local got
    got=$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null | sort | tr '\n' ' ') || true
    echo "the clipboard's targets: $got"
    [ "$got" = "TARGETS UTF8_STRING " ]
}
wait_for "xclip owning the clipboard with the 400 MB" 60 xclip_targets >/dev/null || fail "xclip never held the 400 MB"
refused "400 MB of digits"

/usr/bin/python3 "$owner_script" endless-incr >"$ready" 2>&1 &
owner_pid=$!
wait_for "the endless owner holding the clipboard" 10 grep -q ready "$ready" || fail "the endless owner never held the clipboard"
refused "an owner that sends without end"

kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

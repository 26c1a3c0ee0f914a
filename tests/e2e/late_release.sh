#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the program asks of the window manager for a press on the skin, against a window manager
# that never takes the pointer (tests/e2e/stub_wm.py), so that every release reaches the program:
#  - a tap (press and release at 0 ms) asks for no move at all;
#  - a press held until the move was asked, then released, cancels the move: a window manager
#    that had not yet taken the pointer would never see that release.
# $1 is the program's folder.
set -euo pipefail
bin=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
xfixture=$here/../../scripts/xfixture.sh
trap 'kill ${app:-} ${wm:-} 2>/dev/null || true; bash "$xfixture" stop "$tmp/x"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$here/windows.sh"
bash "$xfixture" start "$tmp/x" 1280x1024 --no-wm >/dev/null
export DISPLAY=$(cat "$tmp/x/display") XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

/usr/bin/python3 "$here/stub_wm.py" >"$tmp/wm.log" &
wm=$!
wait_for "the stub window manager ready" 10 grep -q ready "$tmp/wm.log" || fail "the stub window manager did not start"
QT_QPA_PLATFORM=xcb "$bin/CalcVelmo" &
app=$!
win=$(wait_window "Calc Velmo")
/usr/bin/python3 "$here/../support/x11.py" ping "$win" 10 >/dev/null || fail "the program does not answer"
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
read -r px py < <(button_at skin 1)
px=$((x + px)) py=$((y + py))
asked() { grep -v ready "$tmp/wm.log" | tr '\n' ' ' | sed 's/ $//'; }

for i in $(seq 20); do /usr/bin/python3 "$here/../support/x11.py" tap $px $py; done
/usr/bin/python3 "$here/../support/x11.py" ping "$win" 10 >/dev/null || fail "the program does not answer after the taps"
[ -z "$(asked)" ] || fail "20 taps asked the window manager for: $(asked)"
echo "ok 20 taps ask for no move"

xdotool mousemove $px $py; sleep 0.1  # a hand's pace between reaching the skin and pressing
xdotool mousedown 1
asked_is() { local got; got=$(asked); echo "asked: '$got'"; [ "$got" = "$1" ]; }
wait_for "a move asked of the window manager" 30 asked_is move >/dev/null ||
    { xdotool mouseup 1; fail "a held press asked for '$(asked)', not a move"; }
xdotool mouseup 1
wait_for "the move cancelled" 30 asked_is "move cancel" >/dev/null || fail "a release that reached the program left the window manager with '$(asked)'"
echo "ok a release the window manager missed cancels the move"

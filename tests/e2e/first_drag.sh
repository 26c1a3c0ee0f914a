#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program as it starts, dragged on its skin under openbox: the first drag and the
# second move the window by the drag, at each screen factor. $1 is the program's folder;
# screenshots of a failure go to $2 (a temporary folder by default).
set -euo pipefail
bin=$1
shots=${2:-$(mktemp -d)}
. "$(dirname "$0")/windows.sh"
fail() { echo "FAIL: $*"; import -window root "$shots/first_drag-failure.png" 2>/dev/null || true; exit 1; }
trap 'kill "${app:-}" 2>/dev/null || true' EXIT

# The client's real position (xdotool counts a frame's offset twice).
position() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }

# drag WINDOW FACTOR DX DY: left press on the skin under the crest, then the pointer
# moves by (DX, DY) device pixels in two steps, then the release; returns once the window
# stands at its start moved by the drag (or after 30 s).
drag() {
    read -r x y < <(position "$1")
    local px py
    read -r px py < <(button_at skin "$(awk -v f="$2" 'BEGIN { print f / 100 }')")
    px=$((x + px)) py=$((y + py))
    # A hand's pace between the press, the moves and the release: openbox takes a press and a
    # release that come at once for a click, not a drag.
    xdotool mousemove $px $py; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove $((px + $3 / 3)) $((py + $4 / 3)); sleep 0.2
    xdotool mousemove $((px + $3)) $((py + $4)); sleep 0.2
    xdotool mouseup 1
    wait_for "the window at $((x + $3)) $((y + $4))" 30 at "$1" $((x + $3)) $((y + $4)) >/dev/null || true
}
at() { local got; got=$(position "$1"); echo "at $got"; [ "$got" = "$2 $3" ]; }

# factor (in hundredths) | drag
for row in "100 30 20" "125 30 20" "150 30 20" "175 30 20" "200 30 21"; do
    read -r factor dx dy <<<"$row"
    QT_SCALE_FACTOR=$(awk "BEGIN{print $factor / 100}") "$bin/CalcVelmo" &
    app=$!
    win=$(wait_window "Calc Velmo")
    settled "$win"
    read -r x0 y0 < <(position "$win")
    drag "$win" "$factor" "$dx" "$dy"
    read -r x1 y1 < <(position "$win")
    [ "$x1 $y1" = "$((x0 + dx)) $((y0 + dy))" ] ||
        fail "at factor $factor the first drag of ($dx,$dy) took the window from ($x0,$y0) to ($x1,$y1)"
    drag "$win" "$factor" "$dx" "$dy"
    read -r x2 y2 < <(position "$win")
    [ "$x2 $y2" = "$((x1 + dx)) $((y1 + dy))" ] ||
        fail "at factor $factor the second drag of ($dx,$dy) took the window from ($x1,$y1) to ($x2,$y2)"
    kill "$app"; wait "$app" 2>/dev/null || true; app=
    echo "ok factor $factor: ($x0,$y0) -> ($x1,$y1) -> ($x2,$y2)"
done

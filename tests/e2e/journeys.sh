#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first minutes of a user on the real program, at every scale factor the toolkit gives and
# under a right-to-left locale, on a screen large enough for 3x (Xvfb 4000x3000 and openbox): start, a first and a second drag, digits and operators by
# clicks and by keys, the 7 ÷ 0 box, the about box, help by F1 and by "Aide", paste, "Fermer".
# After each step the main window's place and shape and each box's frame are checked against
# their rules (journeys.py). Each row runs on an X session of its own, rows side by side. A check
# that does not hold is reported and its screen kept in SHOTS, and the row goes on; it ends at
# the first step that cannot be taken.
# Usage: journeys.sh BIN OUTLINE SHOTS [ROW…]   (BIN the program's folder, OUTLINE the stored
# outline block, SHOTS where screens of failures go; ROW names limit the rows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$1 outline=$2 shots=$3
shift 3

# name             scale  locale: each screen factor, then a right-to-left locale
source "${VELMO_SCREEN_FACTORS_SH:?names the screenfactors.sh of the build}"
rows=()
for factor in "${screen_factors[@]}"; do
    rows+=("${factor}x $factor fr_FR.UTF-8")
done
rows+=("ar_SA-1x      1      ar_SA.UTF-8")

# Each row on an X session of its own, as many at once as this process may use cores (at least
# two); their reports in the table's order.
if [ -z "${VELMO_JOURNEY_ROW:-}" ]; then
    at_once=$(nproc)
    [ "$at_once" -ge 2 ] || at_once=2
    mkdir -p "$shots"
    rm -f "$shots"/journey-*.png
    reports=$(mktemp -d)
    trap 'rm -rf "$reports"' EXIT
    names=()
    for row in "${rows[@]}"; do
        read -r name _ <<<"$row"
        if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qxF "$name"; then
            names+=("$name")
            while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
            VELMO_JOURNEY_ROW=$row bash "$here/../../scripts/xsession.sh" --screen 4000x3000 \
                bash "$0" "$bin" "$outline" "$shots" >"$reports/$name" 2>&1 &
        fi
    done
    wait
    status=0
    for name in "${names[@]}"; do
        cat "$reports/$name"
        tail -n1 "$reports/$name" | grep -qx "ok $name" || status=1
    done
    exit "$status"
fi
read -r name scale locale <<<"$VELMO_JOURNEY_ROW"

log=$(mktemp)
trap 'rm -f "$log" "$log.failures"' EXIT
xsetroot -solid "#3c6e47"
source "$here/windows.sh"

# A step that cannot be taken ends the row.
fail() {
    echo "FAIL $name, $step: $*" >&2
    import -window root "$shots/journey-$name-${step//[^A-Za-z0-9]/-}.png" 2>/dev/null || true
    exit 1
}
# A check that does not hold is reported, with its screen; the row goes on and fails at its end.
failures=$log.failures
check_failed() {
    # A fault seen at one step stays at the next ones: reported once.
    grep -qxF -- "$*" "$failures" 2>/dev/null && return
    echo "$*" >>"$failures"
    echo "FAIL $name, $step: $*" >&2
    import -window root "$shots/journey-$name-${step//[^A-Za-z0-9]/-}.png" 2>/dev/null || true
}
check() {
    local out
    if ! out=$(/usr/bin/python3 "$here/journeys.py" "$@"); then
        check_failed "${out#FAIL: }"
        return 1
    fi
    [ -z "$out" ] || echo "$out"
}
# The main window checked against where it should be (top-left X Y; centred on the work area
# without them), once it is there with its skin drawn, or after 20 s; its top-left in $x $y.
main_window_at() {
    wait_for "the main window in place, its skin drawn" 20 /usr/bin/python3 "$here/journeys.py" main "$win" "$scale" "$outline" "$@" \
        >/dev/null 2>&1 || check main "$win" "$scale" "$outline" "$@" >/dev/null || true
    read -r x y < <(/usr/bin/python3 "$here/journeys.py" place "$win")
}
# The window of the program that is not the main window.
wait_box() { other_window_of "$pid" "$win"; }
# A box once the window manager has framed it and it stands still.
settle() { settled "$1"; }
scaled() { awk -v s="$scale" -v v="$1" 'BEGIN { printf "%d", v * s + 0.5 }'; }
# drag DX DY: the pointer brought onto the skin above the display as a hand brings it, pressed
# there and moved by (DX, DY) screen pixels.
# A hand's pace between the moves, the press and the release: openbox takes a press and a
# release that come at once for a click, not a drag. main_window_at then waits for the window.
drag() {
    local sx sy
    read -r sx sy < <(button_at skin)
    xdotool mousemove --window "$win" $((sx - $(scaled 24))) "$sy"
    sleep 0.2
    xdotool mousemove --window "$win" "$sx" "$sy"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    eval "$(xdotool getmouselocation --shell)"
    for i in 1 2 3 4; do
        xdotool mousemove "$((X + $1 * i / 4))" "$((Y + $2 * i / 4))"
        sleep 0.05
    done
    xdotool mouseup 1
}
# close_viewer ID: Escape closes the help viewer.
close_viewer() {
    activate "$1"
    xdotool key Escape
    wait_gone "Aide de Calc Velmo"
}

journey() {
    trap 'kill "${pid:-}" 2>/dev/null || true' EXIT
    rm -f "$failures"
    step="start"
    LC_ALL=$locale LANG=$locale LANGUAGE='' QT_SCALE_FACTOR=$scale "$bin/CalcVelmo" >"$log" 2>&1 &
    pid=$!
    win=$(wait_window_of "$pid")
    main_window_at

    # The second drag goes to where the first one should have led, then on: it brings back a
    # window that the first one threw away, and every later step tests its own rules.
    step="first drag"
    local start_x=$x start_y=$y
    drag "$(scaled 40)" "$(scaled 24)"
    main_window_at $((start_x + $(scaled 40))) $((start_y + $(scaled 24)))
    step="second drag"
    local home_x=$((start_x - $(scaled 40))) home_y=$((start_y + $(scaled 72)))
    drag $((home_x - x)) $((home_y - y))
    main_window_at "$home_x" "$home_y"
    home_x=$x home_y=$y

    step="clicks"
    activate "$win"
    click_button "$win" 7
    click_button "$win" Multiplier
    click_button "$win" 6
    click_button "$win" Égal
    shown=$(copied)
    [ "$shown" = "42" ] || fail "7 × 6 = by clicks shows «$shown»"
    main_window_at "$home_x" "$home_y"
    step="keys"
    xdotool type --delay 60 "12+3="
    shown=$(copied)
    [ "$shown" = "15" ] || fail "12+3= by keys shows «$shown»"
    main_window_at "$home_x" "$home_y"

    step="7 ÷ 0 box"
    xdotool type --delay 60 "7/0="
    box=$(wait_box)
    settle "$box"
    check centred "$box" "$scale" "$win" || true
    xdotool key Return
    no_other_window "$pid" "$win"
    click_button "$win" Effacer   # C
    main_window_at "$home_x" "$home_y"

    step="about box"
    click_button "$win" "À propos"
    box=$(wait_window "A propos de...")
    settle "$box"
    check centred "$box" "$scale" area || true
    check ltr "$box" "$scale" || true
    activate "$box"
    xdotool key alt+f
    wait_gone "A propos de..."
    main_window_at "$home_x" "$home_y"

    step="help by F1"
    # F1 goes to the window with the focus: typed once the window manager has given the focus
    # back to the calculator after the about box. The viewer may take a while with every row
    # and the rest of the suite running at once.
    activate "$win"
    xdotool key F1
    box=$(wait_window "Aide de Calc Velmo" 300)
    settle "$box"
    local first_size="" size=""
    first_size=$(check beside "$box" "$scale" "$win") || true
    close_viewer "$box"
    main_window_at "$home_x" "$home_y"

    step='help by "Aide"'
    click_button "$win" Aide
    box=$(wait_window "Aide de Calc Velmo" 300)
    settle "$box"
    size=$(check beside "$box" "$scale" "$win") || true
    if [ -n "$first_size" ] && [ -n "$size" ] && [ "$size" != "$first_size" ]; then
        check_failed "the viewer is $size, the first one was $first_size"
    fi
    close_viewer "$box"
    main_window_at "$home_x" "$home_y"

    step="paste"
    pasted 25
    xdotool type --delay 60 "*2="
    shown=$(copied)
    [ "$shown" = "50" ] || fail "25 pasted, times 2, shows «$shown»"
    main_window_at "$home_x" "$home_y"

    step='"Fermer"'
    click_button "$win" Fermer
    local code=0
    wait_exit "$pid"
    pid=
    [ "$code" -eq 0 ] || { cat "$log"; fail "exit code $code"; }
    [ ! -s "$failures" ]
}

set +e
(
    set -e
    journey
)
code=$?
set -e
if [ "$code" -eq 0 ]; then
    echo "ok $name"
else
    echo "FAIL $name"
fi
exit "$code"

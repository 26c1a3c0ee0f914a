#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under long texts: 2 MB, then 20 MB of digits pasted from another
# program, then an operator, Backspace and "C". After each step the program must
# answer again (the window manager's ping) within a generous bound, and once the
# text is gone it must hold about the memory it started with. Prints the time of
# each step.
# Needs DISPLAY (the X session fixture) and the program's folder as $1.
set -euo pipefail
bin=$1
here=$(dirname "$0")
bound=${VELMO_STRESS_BOUND:-60}   # seconds; a hang guard, not a timing
log=$(mktemp)
trap 'kill "${pid:-}" "${xclip_pid:-}" 2>/dev/null || true; rm -f "$log"' EXIT

fail() { echo "FAIL: $*"; cat "$log"; exit 1; }
source "$(dirname "$0")/windows.sh"
now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
click() {  # x y [button]
    xdotool mousemove --window "$win" "$1" "$2"; sleep 0.1
    xdotool click "${3:-1}"
}
answers() {  # label start
    /usr/bin/python3 "$here/xping.py" "$win" "$bound" || fail "$1: no answer within ${bound}s"
    printf 'ok %s: answers again after %.2f s\n' "$1" "$(elapsed "$2")"
}
LC_ALL=fr_FR.UTF-8 "$bin/CalcVelmo" >"$log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 1
start_rss=$(rss_kib)

# One round: paste a run of digits, an operator (the number is far too big, so
# an error box answers), Backspace, "C"; then the memory.
round() {  # bytes
    local bytes=$1 t
    # In the foreground (-quiet), so that it can be ended and holds no output open.
    head -c "$bytes" /dev/zero | tr '\0' '7' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    xclip_pid=$!
    sleep 0.5

    click 324 60 3   # "Coller" from the popup menu
    for _ in $(seq 50); do [ "$(windows)" -gt 1 ] && break; sleep 0.1; done
    t=$(now)
    xdotool key Down Down Return
    answers "paste of $bytes digits" "$t"
    # The paste is read off the event loop: the digits come a little later.
    for _ in $(seq "$bound"); do
        click 324 60 3   # "Copier"
        sleep 0.3; xdotool key Down Return; sleep 0.3
        [ "$(xclip -selection clipboard -o 2>/dev/null | head -c 1)" = 7 ] && break
    done
    [ "$(xclip -selection clipboard -o 2>/dev/null | head -c 1)" = 7 ] || fail "the pasted digits never came"
    printf 'ok the pasted digits are shown after %.2f s\n' "$(elapsed "$t")"

    t=$(now)
    xdotool key plus
    for _ in $(seq $((bound * 20))); do [ "$(windows)" -gt 1 ] && break; sleep 0.05; done
    [ "$(windows)" -gt 1 ] || fail "no error box within ${bound}s"
    printf 'ok the operator shows its box after %.2f s\n' "$(elapsed "$t")"
    t=$(now)
    xdotool key Return
    for _ in $(seq $((bound * 20))); do [ "$(windows)" -eq 1 ] && break; sleep 0.05; done
    [ "$(windows)" -eq 1 ] || fail "the error box did not close"
    answers "closing the box" "$t"
    xdotool windowactivate --sync "$win" 2>/dev/null || true

    t=$(now)
    xdotool key BackSpace
    answers "Backspace" "$t"

    t=$(now)
    click 366 201   # "C"
    answers '"C"' "$t"
    kill "$xclip_pid" 2>/dev/null || true
    xclip_pid=

    click 324 60 3   # "Copier"
    for _ in $(seq 50); do [ "$(windows)" -gt 1 ] && break; sleep 0.1; done
    xdotool key Down Return
    # Read until the copy has come: with the whole suite running at once it may take a moment.
    for _ in $(seq $((bound * 10))); do
        [ "$(xclip -selection clipboard -o 2>/dev/null)" = "0" ] && break
        sleep 0.1
    done
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "0" ] || fail "the display does not show 0 after C"

    sleep 1
    local end_rss
    end_rss=$(rss_kib)
    echo "memory: ${start_rss} KiB at start, ${end_rss} KiB after the text is gone"
    # AddressSanitizer keeps freed memory in quarantine: the figure says nothing there.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        echo "skipped the memory bound: AddressSanitizer holds freed memory"
        return
    fi
    # At its peak the text lives in several forms, about 7 times its length.
    [ "$end_rss" -le $((start_rss + 16 * 1024)) ] || fail "holds ${end_rss} KiB, started with ${start_rss} KiB"
    echo "ok memory back near its start figure"
}

# A few megabytes stay in the allocator's heap where 20 MB goes back whole.
for bytes in ${VELMO_STRESS_SIZES:-2000000 20000000}; do
    round "$bytes"
done
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

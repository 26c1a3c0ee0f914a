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
trap 'kill "${pid:-}" "${xclip_pid:-}" 2>/dev/null || true; rm -f "$log" "$log.xclip"' EXIT

fail() { echo "FAIL: $*"; cat "$log"; exit 1; }
source "$(dirname "$0")/windows.sh"
now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
answers() {  # label start
    /usr/bin/python3 "$here/../support/x11.py" ping "$win" "$bound" >/dev/null || fail "$1: no answer within ${bound}s"
    printf 'ok %s: answers again after %.2f s\n' "$1" "$(elapsed "$2")"
}
LC_ALL=fr_FR.UTF-8 "$bin/CalcVelmo" >"$log" 2>&1 &
pid=$!
win=$(wait_window_of "$pid")
activate "$win"
answers "the start" "$(now)"
start_rss=$(rss_kib)

# One round: paste a run of digits, an operator (the number is far too big, so
# an error box answers), Backspace, "C"; then the memory.
round() {  # bytes
    local bytes=$1 t
    # In the foreground (-quiet), so that it can be ended and holds no output open; it says
    # when it owns the clipboard and when it has served a paste (-verbose).
    head -c "$bytes" /dev/zero | tr '\0' '7' | xclip -quiet -verbose -selection clipboard -i >/dev/null 2>"$log.xclip" &
    xclip_pid=$!
    wait_for "xclip owning the clipboard" "$bound" grep -q "request number 1" "$log.xclip" || fail "xclip never held the digits"

    t=$(now)
    menu "$win" Down Down Return   # "Coller"
    answers "paste of $bytes digits" "$t"
    # The paste is read off the event loop: the digits come a little later.
    wait_for "the paste read from xclip" "$bound" grep -q "request number 2" "$log.xclip" || fail "the paste never read the clipboard"
    first_digit() { local got; got=$(copied | head -c 1); echo "the display begins with «$got»"; [ "$got" = 7 ]; }
    wait_for "the pasted digits on the display" "$bound" first_digit >/dev/null || fail "the pasted digits never came"
    printf 'ok the pasted digits are shown after %.2f s\n' "$(elapsed "$t")"

    t=$(now)
    xdotool key plus
    box=$(wait_for "the error box" "$bound" other_of "$pid" "$win") || fail "no error box within ${bound}s"
    printf 'ok the operator shows its box after %.2f s\n' "$(elapsed "$t")"
    t=$(now)
    xdotool key Return
    wait_for "the error box closed" "$bound" eval "! other_of $pid $win" || fail "the error box did not close"
    answers "closing the box" "$t"
    activate "$win"

    t=$(now)
    xdotool key BackSpace
    answers "Backspace" "$t"

    t=$(now)
    click_button "$win" Effacer   # "C"
    answers '"C"' "$t"
    kill "$xclip_pid" 2>/dev/null || true
    xclip_pid=

    [ "$(copied)" = "0" ] || fail "the display does not show 0 after C"

    # AddressSanitizer keeps freed memory in quarantine: the figure says nothing there.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        echo "memory: ${start_rss} KiB at start, $(rss_kib) KiB after the text is gone"
        echo "skipped the memory bound: AddressSanitizer holds freed memory"
        return
    fi
    # At its peak the text lives in several forms, about 7 times its length; the program gives
    # the memory back once the text is gone.
    near_start() { local rss; rss=$(rss_kib); echo "$rss KiB"; [ "$rss" -le $((start_rss + 16 * 1024)) ]; }
    local end_rss
    end_rss=$(wait_for "the memory back near its start figure" 30 near_start) ||
        fail "holds $(rss_kib) KiB, started with ${start_rss} KiB"
    echo "memory: ${start_rss} KiB at start, ${end_rss} after the text is gone"
    echo "ok memory back near its start figure"
}

# A few megabytes stay in the allocator's heap where 20 MB goes back whole.
for bytes in ${VELMO_STRESS_SIZES:-2000000 20000000}; do
    round "$bytes"
done
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts: the program's windows as xdotool finds and drives them.
# Each script defines fail() before it calls these.

# wait_window NAME [TENTHS]: prints the id of the first visible window of that exact name,
# waited for TENTHS tenths of a second (15 s unless told).
wait_window() {
    for _ in $(seq "${2:-150}"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no window named '$1'"
}

# wait_gone NAME: returns once no visible window has that exact name.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window '$1' still there"
}

# wait_window_of PID: prints the id of the first visible window of that process.
wait_window_of() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no window"
}

# click WINDOW X Y [BUTTON]: the pointer to that point of the window, then a click. The point is
# in the window's own pixels, times $scale where the script sets it (the program's scale factor).
click() {
    xdotool mousemove --window "$1" $(awk -v s="${scale:-1}" -v x="$2" -v y="$3" \
        'BEGIN { printf "%d %d", x * s + 0.5, y * s + 0.5 }'); sleep 0.15
    xdotool click "${4:-1}"; sleep 0.15
}

# copied: the display of the main window $win, as its popup menu's "Copier" puts it on
# the clipboard.
copied() {
    click "$win" 324 60 3; sleep 0.3
    xdotool key Down Return; sleep 0.3
    xclip -selection clipboard -o 2>/dev/null || true
}

# frame_of WINDOW: "x y width height" of the window's frame in the X server's pixels: its
# client area on the screen ("Absolute upper-left", which xdotool miscounts under a window
# manager) grown by the _NET_FRAME_EXTENTS the window manager set.
frame_of() {
    local x y w h l=0 r=0 t=0 b=0 extents
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# other_window_of PID WINDOW: prints the id of a visible window of that process other than WINDOW.
other_window_of() {
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            [ "$id" != "$2" ] && { echo "$id"; return; }
        done
        sleep 0.1
    done
    fail "no second window"
}

# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts: the program's windows as xdotool finds and drives them.
# Each script defines fail() before it calls these. Every wait is for the thing itself, through
# wait_for (tests/support/wait.sh): a window, a box, the clipboard's new value, an exit.
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/buttons.sh"
velmo_support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)

visible_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
none_named() { ! xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || { echo "still there"; return 1; }; }
visible_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 | grep .; }
# other_of PID WINDOW…: a visible window of that process that is none of the WINDOWs.
other_of() {
    local pid=$1 id known
    shift
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        for known in "$@"; do [ "$id" = "$known" ] && continue 2; done
        echo "$id"
        return 0
    done
    return 1
}

# wait_window NAME [TENTHS]: prints the id of the first visible window of that exact name,
# waited for TENTHS tenths of a second (60 s unless told).
wait_window() {
    wait_for "a window named '$1'" $(( (${2:-600} + 9) / 10 )) visible_named "$1" || fail "no window named '$1'"
}

# wait_gone NAME: returns once no visible window has that exact name.
wait_gone() { wait_for "no window named '$1'" 30 none_named "$1" || fail "window '$1' still there"; }

# wait_window_of PID: prints the id of the first visible window of that process.
wait_window_of() { wait_for "a window of process $1" 60 visible_of "$1" || fail "no window"; }

# other_window_of PID WINDOW…: prints the id of a visible window of that process other than
# the WINDOWs (a box, a menu).
other_window_of() { wait_for "a second window of process $1" 60 other_of "$@" || fail "no second window"; }

# no_other_window PID WINDOW: returns once WINDOW is the only visible window of that process.
no_other_window() {
    wait_for "the boxes of process $1 closed" 30 eval "! other_of $1 $2" || fail "a box is still open"
}

# settled WINDOW: returns once the window manager has framed and placed the window and it
# stands still.
settled() { /usr/bin/python3 "$velmo_support_dir/x11.py" settled "$1" || fail "window $1 never stood still"; }

# activate WINDOW: the window given the keyboard focus, as a click on it in a task bar does.
activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    wait_for "the keyboard focus on window $1" 30 has_focus "$1" >/dev/null || fail "window $1 never got the focus"
}
has_focus() { local got; got=$(xdotool getwindowfocus 2>/dev/null); echo "focus on $got"; [ "$got" = "$1" ]; }

# click WINDOW X Y [BUTTON]: the pointer to that point of the window, then a click. The point is
# in the window's own pixels, times $scale where the script sets it (the program's scale factor).
# The main window's controls are clicked by name: click_button WINDOW NAME (buttons.sh).
click() {
    xdotool mousemove --window "$1" $(awk -v s="${scale:-1}" -v x="$2" -v y="$3" \
        'BEGIN { printf "%d %d", x * s + 0.5, y * s + 0.5 }')
    sleep 0.1   # the hand comes to rest on the button before it clicks, as a person's does
    xdotool click "${4:-1}"
}

# menu WINDOW KEYS…: the main window's popup menu (a right click on the skin), once it is
# open the KEYS typed into it ("Down Return" is "Copier", "Down Down Return" "Coller").
menu() {
    local win=$1 pid before menu pressed
    shift
    pid=$(xdotool getwindowpid "$win")
    before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tr '\n' ' ')
    pressed=$(wait_now)
    click_button "$win" skin 3
    # shellcheck disable=SC2086
    menu=$(other_window_of "$pid" $before)
    xdotool key "$@"
    wait_for "the popup menu closed" 30 eval "! xwininfo -id $menu 2>/dev/null | grep -q IsViewable" ||
        fail "the popup menu stays open"
    # A second right click at the same place within the double-click interval (400 ms) would be
    # a double click, which opens no menu: a person's two clicks are farther apart.
    pressed=$((500000 - ($(wait_now) - pressed)))
    [ "$pressed" -le 0 ] || sleep "0.$(printf '%06d' "$pressed")"
}

# clipboard_not TEXT: the clipboard's text (its first megabyte), once it is other than TEXT.
clipboard_not() {
    local got
    got=$(xclip -selection clipboard -o 2>/dev/null | head -c 1000000) || true
    printf '%s' "$got"
    [ -n "$got" ] && [ "$got" != "$1" ]
}

# copied: the display of the main window $win (its first megabyte), as its popup menu's
# "Copier" puts it on the clipboard (the clipboard is given a mark first, so that the copy is seen to come).
copied() {
    local mark=velmo-mark-$RANDOM$RANDOM
    printf '%s' "$mark" | xclip -selection clipboard -i >/dev/null 2>&1
    menu "$win" Down Return
    wait_for "the display copied to the clipboard" 30 clipboard_not "$mark" || fail "Copier put nothing on the clipboard"
}

# pasted TEXT: "Coller" of TEXT, put on the clipboard by another program (xclip, which tells
# when it owns the clipboard and when it has served a request); returns once the display shows
# the text (the program reads the clipboard off its event loop).
pasted() {
    local said
    said=$(mktemp)
    printf '%s' "$1" | xclip -quiet -verbose -selection clipboard -i >/dev/null 2>"$said" &
    wait_for "xclip owning the clipboard" 30 grep -q "request number 1" "$said" || fail "xclip never held «$1»"
    menu "$win" Down Down Return
    wait_for "the paste read from xclip" 30 grep -q "request number 2" "$said" || fail "the paste never read the clipboard"
    rm -f "$said"
    wait_for "the display showing the pasted «$1»" 30 shows "$1" >/dev/null || fail "the pasted «$1» never showed"
}
shows() { local got; got=$(copied); echo "the display shows «$got»"; [ "$got" = "$1" ]; }

# page_text VIEWER TEXT: the text of the help viewer's page, once it holds TEXT (clicked into
# the page, beside the contents, and copied out with Ctrl+A Ctrl+C).
page_text() {
    wait_for "«$2» in the help viewer's page" 60 copy_page "$1" "$2" || fail "the help viewer does not show «$2»"
}
copy_page() {
    click "$1" 560 120
    xdotool key ctrl+a ctrl+c
    local got
    got=$(xclip -selection clipboard -o 2>/dev/null) || true
    printf '%s' "$got"
    grep -qF -- "$2" <<<"$got"
}

# wait_exit PID [SECONDS]: returns once the process has ended (30 s unless told), its status
# in $code.
wait_exit() {
    wait_for "the exit of process $1" "${2:-30}" ended "$1" || fail "process $1 did not end"
    code=0
    wait "$1" || code=$?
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

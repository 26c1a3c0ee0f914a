#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tests' X session, as a CTest fixture kept in a folder of the build:
#   start DIR [WxH] [--no-wm]
#                      starts Xvfb (first free display, a screen of 1280x1024 unless told) and
#                      openbox (no window manager with --no-wm), leaves them running and writes
#                      the display name to DIR/display
#   run DIR CMD ARG…   runs a command on that display
#   stop DIR           ends both
set -euo pipefail
action=$1 dir=$2
shift 2

source "$(dirname "$0")/../tests/support/wait.sh"

# Ends a process this fixture started, named in DIR/<name>.pid, if it is still that program.
end() {
    local file=$dir/$1.pid pid
    [ -s "$file" ] || return 0
    pid=$(cat "$file")
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q "$2"; then
        kill "$pid" 2>/dev/null || true
        wait_for "the end of $2" 10 ended "$pid" || true
    fi
    rm -f "$file"
}

# session: starts Xvfb, and openbox unless $bare, on a display that is theirs; sets $display
# and $what, or $why on failure.
session() {
    taken=0
    rm -f "$dir/display.fd"
    setsid Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp \
        3>"$dir/display.fd" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    wait_for "Xvfb's display number" 30 test -s "$dir/display.fd" || { why="Xvfb did not start"; return 1; }
    display=":$(tr -d '\n' <"$dir/display.fd")"
    # Ours: it answers while our Xvfb runs, and no window manager is there yet.
    wait_for "our Xvfb answering on $display" 30 answers || { why="no Xvfb of ours answers on $display"; return 1; }
    if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        why="another X server answers on $display"
        taken=1
        return 1
    fi
    mkdir -p -m 700 "$dir/runtime"
    if [ -n "$bare" ]; then
        what="Xvfb alone"
        return 0
    fi
    DISPLAY=$display setsid openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/wm.pid"
    wait_for "openbox announcing itself" 60 announced || { why="openbox did not start: $(cat "$dir/openbox.log")"; return 1; }
    # openbox announces itself before it manages windows: a window mapped in that moment
    # waits seconds for its frame. Ready once a window of our own is framed.
    DISPLAY=$display /usr/bin/python3 "$(dirname "$0")/wm_manages.py" 60 || { why="openbox does not manage windows"; return 1; }
    running "$(cat "$dir/wm.pid")" || { why="openbox ended: $(cat "$dir/openbox.log")"; return 1; }
    what="Xvfb and openbox"
}
answers() { running "$(cat "$dir/xvfb.pid")" && DISPLAY=$display xprop -root -len 0 _NET_SUPPORTED >/dev/null 2>&1; }
announced() {
    running "$(cat "$dir/wm.pid")" && DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

case $action in
start)
    screen=1280x1024 bare=
    for option in "$@"; do
        case $option in
        --no-wm) bare=1 ;;
        *x*) screen=$option ;;
        *) echo "xfixture.sh: unknown option $option" >&2; exit 2 ;;
        esac
    done
    mkdir -p "$dir"
    end wm openbox
    end xvfb Xvfb
    rm -f "$dir/display" "$dir/display.fd"
    # A display number another X server also answers on (one in another mount namespace that
    # shares the abstract sockets: Xvfb then listens on the socket file alone, and clients reach
    # the other one) is given up for a new one; our Xvfb on it is held until then, so that the
    # next one takes another number.
    held=()
    for try in 1 2 3 4 5 6 7 8 9 10; do
        if session; then
            [ ${#held[@]} -eq 0 ] || kill "${held[@]}" 2>/dev/null || true
            echo "$display" >"$dir/display"
            echo "X session on $display ($what)"
            exit 0
        fi
        echo "xfixture.sh: try $try: $why" >&2
        end wm openbox
        if [ "$taken" = 1 ]; then held+=("$(cat "$dir/xvfb.pid")"); rm -f "$dir/xvfb.pid"; else end xvfb Xvfb; fi
    done
    [ ${#held[@]} -eq 0 ] || kill "${held[@]}" 2>/dev/null || true
    cat "$dir/xvfb.log" "$dir/openbox.log" >&2 2>/dev/null
    echo "no X session" >&2
    exit 1
    ;;
run)
    if [ ! -s "$dir/display" ]; then
        echo "No X session in $dir: its fixture test (xsession_start) has not run."
        exit 1
    fi
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
    # A session's own runtime folder, as a desktop login gives one.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR=$dir/runtime
    fi
    unset WAYLAND_DISPLAY
    exec "$@"
    ;;
stop)
    end xvfb Xvfb
    end wm openbox
    rm -f "$dir/display" "$dir/display.fd"
    ;;
*)
    echo "usage: $0 start DIR [WxH] [--no-wm] | run DIR COMMAND… | stop DIR" >&2
    exit 2
    ;;
esac

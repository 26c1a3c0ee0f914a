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
    setsid Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp \
        3>"$dir/display.fd" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    wait_for "Xvfb's display number" 30 test -s "$dir/display.fd" || true
    [ -s "$dir/display.fd" ] || { cat "$dir/xvfb.log"; echo "Xvfb did not start"; exit 1; }
    display=":$(tr -d '\n' <"$dir/display.fd")"
    mkdir -p -m 700 "$dir/runtime"
    if [ -n "$bare" ]; then
        echo "$display" >"$dir/display"
        echo "X session on $display (Xvfb alone)"
        exit 0
    fi
    DISPLAY=$display setsid openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/wm.pid"
    wait_for "openbox announcing itself" 60 eval "DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window" \
        || { cat "$dir/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
    # openbox announces itself before it manages windows: a window mapped in that moment
    # waits seconds for its frame. Ready once a window of our own is framed.
    DISPLAY=$display /usr/bin/python3 "$(dirname "$0")/wm_manages.py" 60 || {
        cat "$dir/openbox.log" "$dir/xvfb.log" >&2
        running "$(cat "$dir/wm.pid")" || echo "openbox has ended" >&2
        echo "display $display: $(DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)" >&2
        echo "openbox does not manage windows" >&2
        exit 1
    }
    echo "$display" >"$dir/display"
    echo "X session on $display (Xvfb and openbox)"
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

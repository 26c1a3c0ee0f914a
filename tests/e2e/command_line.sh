#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the real program, with no working display: --version and --help answer
# on standard output, and a start without a usable display (none, gone, one that accepts and
# never answers, a plug-in the program does not run on) ends with one French line on standard
# error and status 1, within the probes' deadline. $1 is the program, $2 the project version.
set -uo pipefail
program=$1
cr=$'\r'  # the outputs are matched as one line, their line ends turned into CR
version="Calc Velmo ${2//./\\.}$cr"
tmp=$(mktemp -d)
chmod 700 "$tmp"
trap 'kill ${mute_x:-} ${mute_wayland:-} 2>/dev/null; rm -rf "$tmp"' EXIT
failed=0
source "$(dirname "$0")/../support/wait.sh"

# Servers that accept and stay mute: X over TCP, and a Wayland socket.
mute=$(dirname "$0")/fake_display.py
/usr/bin/python3 "$mute" tcp >"$tmp/mute-x" & mute_x=$!
/usr/bin/python3 "$mute" unix "$tmp/mute-0" >/dev/null & mute_wayland=$!
wait_for "the mute servers listening" 30 test -s "$tmp/mute-x" -a -S "$tmp/mute-0" || { echo "FAIL: no mute servers"; exit 1; }
mute_display=127.0.0.1:$(cat "$tmp/mute-x")

# check <name> <status> <stdout pattern> <stderr pattern> <env assignments…> -- <args…>
# Patterns are grep -x regular expressions over the whole output; "" means empty.
check() {
    local name=$1 status=$2 out=$3 err=$4
    shift 4
    local assignments=()
    while [ "$1" != -- ]; do assignments+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${assignments[@]}" \
        timeout 20 "$program" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
    local got=$?
    local why=
    [ "$got" -eq "$status" ] || why="status $got, not $status"
    if [ -z "$out" ]; then [ ! -s "$tmp/out" ] || why="$why; unexpected standard output"
    else tr '\n' '\r' <"$tmp/out" | grep -qxE -- "$out" || why="$why; standard output differs"; fi
    if [ -z "$err" ]; then [ ! -s "$tmp/err" ] || why="$why; unexpected standard error"
    else tr '\n' '\r' <"$tmp/err" | grep -qxE -- "$err" || why="$why; standard error differs"; fi
    if [ -n "$why" ]; then
        echo "FAIL $name: $why"
        echo "--- stdout"; cat "$tmp/out"; echo "--- stderr"; cat "$tmp/err"
        failed=1
    else
        echo "ok $name"
    fi
}

no_display="Calc Velmo : aucun affichage disponible \\(ni serveur X ni compositeur Wayland\\) ; vérifiez la variable DISPLAY ou WAYLAND_DISPLAY\\.$cr"
unsupported() { echo "Calc Velmo : module d'affichage « $1 » non pris en charge \\(xcb, wayland, wayland-egl ou offscreen\\)\\.$cr"; }
usage="Usage : calcvelmo \\[--help \\| --version\\] \\[-platform MODULES\\] \\[-display AFFICHAGE\\]$cr.*--help .*--version .*-platform .*-display .*"
scale="Calc Velmo : QT_SCALE_FACTOR=« 100 » n'est pas pris en charge \\(facteurs de 1 à 3\\) ; « 3 » est utilisé à la place\\.$cr"

check "version" 0 "$version" '' -- --version
check "version among unknown arguments" 0 "$version" '' -- -x foo --version --help
check "help" 0 "$usage" '' -- --help
check "help before version" 0 "$usage" '' -- --help --version
check "version with an X display that is gone" 0 "$version" '' DISPLAY=:9999 -- --version
check "no display at all" 1 '' "$no_display" --
check "unknown arguments, no display" 1 '' "$no_display" -- -x --verbose
check "X display that is gone" 1 '' "$no_display" DISPLAY=:9999 --
check "X plug-in named, no X server" 1 '' "$no_display" QT_QPA_PLATFORM=xcb --
check "Wayland session without a compositor" 1 '' "$no_display" WAYLAND_DISPLAY=velmo-none XDG_RUNTIME_DIR="$tmp" --
check "Wayland plug-in named, no runtime folder" 1 '' "$no_display" -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland --
check "platform argument to the X plug-in" 1 '' "$no_display" QT_QPA_PLATFORM=offscreen -- -platform xcb
check "display argument names a server that is gone" 1 '' "$no_display" -- -display :9999

# Within the probes' deadline (a few seconds; check's timeout is 20 s), not hung.
check "mute X server over TCP" 1 '' "$no_display" DISPLAY="$mute_display" --
check "mute X server as the display argument" 1 '' "$no_display" -- -display "$mute_display"
check "mute compositor, Wayland plug-in named" 1 '' "$no_display" XDG_RUNTIME_DIR="$tmp" WAYLAND_DISPLAY=mute-0 QT_QPA_PLATFORM=wayland --
check "mute compositor, Wayland session" 1 '' "$no_display" XDG_RUNTIME_DIR="$tmp" WAYLAND_DISPLAY=mute-0 --
check "mute compositor then mute X server" 1 '' "$no_display" XDG_RUNTIME_DIR="$tmp" WAYLAND_DISPLAY=mute-0 DISPLAY="$mute_display" --

# Plug-ins the program does not run on: the French line, never the toolkit's abort.
check "misspelt platform argument" 1 '' "$(unsupported nonexistent)" -- -platform nonexistent
for platform in nonexistent eglfs linuxfb vnc "minimal;eglfs"; do
    check "QT_QPA_PLATFORM=$platform" 1 '' "$(unsupported "$platform")" QT_QPA_PLATFORM="$platform" --
done

# A scale setting out of range is said before the display is looked for.
check "scale factor out of range" 1 '' "$scale$no_display" QT_SCALE_FACTOR=100 --

# A closed standard error fails the write, not the program (no SIGPIPE, status 141).
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" 2>&1 </dev/null | true
got=${PIPESTATUS[0]}
if [ "$got" -eq 1 ]; then echo "ok standard error closed"
else echo "FAIL standard error closed: status $got, not 1"; failed=1; fi
exit $failed

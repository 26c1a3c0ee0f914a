#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the real program, with no display at all: --version and --help answer
# on standard output, and a start without a reachable display ends with one French line on
# standard error and status 1. $1 is the program, $2 the project version.
set -uo pipefail
program=$1
cr=$'\r'  # the outputs are matched as one line, their line ends turned into CR
version="Calc Velmo ${2//./\\.}$cr"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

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
usage="Usage : calcvelmo \\[--help \\| --version\\]$cr.*--help .*--version .*"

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
exit $failed

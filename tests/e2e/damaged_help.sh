#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program beside a help file that is damaged or no file at all: F1 opens the
# viewer with its French message at once, and the calculator keeps its number.
# Usage: damaged_help.sh [--given-only] PROGRAM HELPFILE [--shows TEXT] DAMAGED...
#   HELPFILE, the built Orvane.chm; DAMAGED, help files damaged beforehand (e.g. LZX
#   window size 0), each tried in turn with the special files made here (none with
#   --given-only). The viewer must show the French message, or for the files after
#   --shows TEXT, that text.
# Needs DISPLAY (the X session fixture).
set -euo pipefail
special=1
[ "$1" = --given-only ] && { special=0; shift; }
program=$1 built=$2
shift 2
tmp=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/log" 2>/dev/null || true; exit 1; }
source "$(dirname "$0")/windows.sh"

# Each case: a folder holding a copy of the program and what lies at its help path,
# and the text the viewer must show.
message="Impossible d'ouvrir le fichier d'aide"
cases=()
declare -A shows
make_case() {  # name, then a command that makes "$dir/Orvane.chm"
    local name=$1; shift
    dir=$tmp/$name
    mkdir "$dir"
    cp "$program" "$dir/CalcVelmo"
    "$@"
    cases+=("$name")
    shows[$name]=$message
}
n=0
while [ $# -gt 0 ]; do
    if [ "$1" = --shows ]; then
        message=$2
        shift 2
        continue
    fi
    n=$((n + 1))
    make_case "damaged$n" cp "$1" "$tmp/damaged$n/Orvane.chm"
    shift
done
message="Impossible d'ouvrir le fichier d'aide"
if [ $special = 1 ]; then
    make_case truncated sh -c 'head -c 20000 "$0" > "$1"' "$built" "$tmp/truncated/Orvane.chm"
    make_case empty touch "$tmp/empty/Orvane.chm"
    make_case pipe mkfifo "$tmp/pipe/Orvane.chm"
    make_case folder mkdir "$tmp/folder/Orvane.chm"
    make_case device ln -s /dev/zero "$tmp/device/Orvane.chm"
fi

for name in "${cases[@]}"; do
    LC_ALL=fr_FR.UTF-8 "$tmp/$name/CalcVelmo" >"$tmp/log" 2>&1 &
    pid=$!
    win=$(wait_window_of "$pid")
    activate "$win"
    xdotool type --delay 60 "12+3"
    xdotool key F1
    # A deep file takes its time to be refused or read, longer under the sanitizers.
    help=$(wait_window "Aide de Calc Velmo" 600) || {
        kill -0 "$pid" 2>/dev/null || fail "$name: the program ended at F1"
        fail "$name: no help window"
    }
    activate "$help"
    page_text "$help" "${shows[$name]}" >/dev/null || fail "$name: the viewer does not show «${shows[$name]}»"
    xdotool key Escape
    wait_gone "Aide de Calc Velmo"
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended"
    activate "$win"
    xdotool type --delay 60 "="
    [ "$(copied)" = "15" ] || fail "$name: 12+3= no longer shows 15"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    pid=
    echo "ok $name: the viewer shows «${shows[$name]}», and 12+3= still shows 15"
done

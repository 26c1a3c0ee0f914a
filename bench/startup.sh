#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up, memory and key latency of CalcVelmo beside a bare Xlib window, a bare Qt window of the
# same size (in the toolkit's font, and in the calculator's five fonts), xcalc and whichever of
# galculator, SpeedCrunch and kcalc are installed, measured from outside the programs on a private
# Xvfb without a window manager, in two sessions: one with no session bus, and one with a private
# session bus, as a desktop has.
# Usage: bash bench/startup.sh [--runs N] [--keys N] [--counted N] [--keep DIR] [path to CalcVelmo [more NAME=COMMAND]]
#   --counted N   runs under callgrind per program and session, for the instruction counts (0: none)
#   --keep DIR    keeps the counted runs' profiles in DIR/no-bus and DIR/bus, for callgrind_annotate
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
program=
keep=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs|--keys|--counted) args+=("$1" "$2"); shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    *=*) extra+=("$1"); shift ;;
    *) program=$1; shift ;;
  esac
done

bash scripts/install-deps.sh
# The program as packaged: the release preset's build (the dev preset's is a Debug build).
build=${VELMO_BUILD_DIR:-build-release}
if [ -z "$program" ]; then
  program=$build/bin/CalcVelmo
  VELMO_PRESET=release VELMO_BUILD_DIR=$build bash scripts/build.sh >/dev/null
fi
program=$(realpath "$program")
tools=$build/startup
cmake -S bench/startup -B "$tools" -G Ninja >/dev/null
cmake --build "$tools" >/dev/null

programs=(
  "bare Xlib=$tools/velmo-startup --xlib-window"
  "bare Qt=$tools/velmo-bare-qt"
  "bare Qt, five fonts=$tools/velmo-bare-qt --form-fonts"
  "CalcVelmo=$program"
  "xcalc=xcalc"
)
command -v galculator >/dev/null && programs+=("galculator=galculator")
command -v speedcrunch >/dev/null && programs+=("SpeedCrunch=speedcrunch")
command -v kcalc >/dev/null && programs+=("kcalc=kcalc")
programs+=(${extra[@]+"${extra[@]}"})

tmp=$(mktemp -d)
bus=
stopAll() {
  [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
  bash scripts/xfixture.sh stop "$tmp/x" || true
  rm -rf "$tmp"
}
trap stopAll EXIT
bash scripts/xfixture.sh start "$tmp/x" --no-wm >/dev/null

# The same bare session for every program: its own runtime folder, a fresh home.
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
measure() { # session name
  local kept=()
  [ -z "$keep" ] || { mkdir -p "$keep/$1"; kept=(--keep "$keep/$1"); }
  bash scripts/xfixture.sh run "$tmp/x" "$tools/velmo-startup" ${args[@]+"${args[@]}"} ${kept[@]+"${kept[@]}"} \
    --reference "bare Qt" "${programs[@]}"
}

echo "## No session bus"
echo
measure no-bus

# A desktop's session bus: the toolkit asks it for the accessibility bus and the portal.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus.address" 4>"$tmp/bus.pid"
bus=$(cat "$tmp/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
echo
echo "## A private session bus"
echo
measure bus

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up, memory and key latency of CalcVelmo beside a bare Xlib window, a bare Qt window of the
# same size (in the toolkit's font, and in the calculator's five fonts), xcalc and whichever of
# galculator, SpeedCrunch and kcalc are installed, measured from outside the programs on a private
# Xvfb without a window manager, in two sessions: one with no session bus, and one with a private
# session bus, as a desktop has.
# Usage: bash bench/startup.sh [--runs N] [--keys N] [--counted N] [--keep DIR] [--factors "F…"]
#                              [--sessions no-bus|bus|both] [path to CalcVelmo [more NAME=COMMAND]]
#   --counted N   runs under callgrind per program and session, for the instruction counts (0: none)
#   --keep DIR    keeps the counted runs' profiles in DIR/no-bus and DIR/bus, for callgrind_annotate
#                 (DIR/<session>/<factor>x with --factors)
#   --factors     measures each session at each screen factor (QT_SCALE_FACTOR for every program,
#                 the references too), on a screen that holds the calculator at 3x
#   --sessions    the sessions measured (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
program=
keep=
extra=()
factors=
sessions=both
while [ $# -gt 0 ]; do
  case $1 in
    --runs|--keys|--counted) args+=("$1" "$2"); shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    --factors) factors=$2; shift 2 ;;
    --sessions) sessions=$2; shift 2 ;;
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
screen=()
[ -z "$factors" ] || screen=(2560x1600)
bash scripts/xfixture.sh start "$tmp/x" ${screen[@]+"${screen[@]}"} --no-wm >/dev/null

# The same bare session for every program: its own runtime folder, a fresh home.
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
measureAt() { # session name, folder of its profiles
  local kept=()
  [ -z "$keep" ] || { mkdir -p "$keep/$2"; kept=(--keep "$keep/$2"); }
  bash scripts/xfixture.sh run "$tmp/x" "$tools/velmo-startup" ${args[@]+"${args[@]}"} ${kept[@]+"${kept[@]}"} \
    --reference "bare Qt" "${programs[@]}"
}
measure() { # session name
  local factor
  if [ -z "$factors" ]; then
    measureAt "$1" "$1"
    return
  fi
  for factor in $factors; do
    echo "### At ${factor}x"
    echo
    QT_SCALE_FACTOR=$factor measureAt "$1" "$1/${factor}x"
    echo
  done
}

if [ "$sessions" != bus ]; then
  echo "## No session bus"
  echo
  measure no-bus
fi
[ "$sessions" != no-bus ] || exit 0

# A desktop's session bus: the toolkit asks it for the accessibility bus and the portal.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus.address" 4>"$tmp/bus.pid"
bus=$(cat "$tmp/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
echo
echo "## A private session bus"
echo
measure bus

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up, memory and key latency of CalcVelmo beside a bare Xlib window, a bare Qt window of the
# same size, xcalc and whichever of galculator, SpeedCrunch and kcalc are installed, measured from
# outside the programs on a private Xvfb without a window manager.
# Usage: bash bench/startup.sh [--runs N] [--keys N] [path to CalcVelmo]
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
program=
while [ $# -gt 0 ]; do
  case $1 in
    --runs|--keys) args+=("$1" "$2"); shift 2 ;;
    *) program=$1; shift ;;
  esac
done

# What the tool itself needs; the program's own packages come with its build.
deps=(gcc cmake ninja-build qt6-base-dev libx11-dev libxdamage-dev libxres-dev libxtst-dev xvfb x11-apps)
missing=()
for p in "${deps[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The program as packaged: the release preset's build (the dev preset's is a Debug build).
build=${VELMO_BUILD_DIR:-build-release}
if [ -z "$program" ]; then
  program=$build/bin/CalcVelmo
  [ -x "$program" ] || VELMO_PRESET=release VELMO_BUILD_DIR=$build bash scripts/build.sh
fi
program=$(realpath "$program")
tools=$build/startup
cmake -S bench/startup -B "$tools" -G Ninja >/dev/null
cmake --build "$tools" >/dev/null

programs=(
  "bare Xlib=$tools/velmo-startup --xlib-window"
  "bare Qt=$tools/velmo-bare-qt"
  "CalcVelmo=$program"
  "xcalc=xcalc"
)
command -v galculator >/dev/null && programs+=("galculator=galculator")
command -v speedcrunch >/dev/null && programs+=("SpeedCrunch=speedcrunch")
command -v kcalc >/dev/null && programs+=("kcalc=kcalc")

tmp=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$tmp/display")"
# The same bare session for every program: its own runtime folder, no session bus, a fresh home.
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
"$tools/velmo-startup" "${args[@]}" --reference "bare Qt" "${programs[@]}"

#!/bin/bash
# SPDX-License-Identifier: MIT
# Cross builds from this x86 machine for another Debian architecture, run under qemu-user.
#
#   bash scripts/cross.sh ARCH                 the package: calcvelmo_*_ARCH.deb beside the source
#                                              folder, checked by lintian
#   bash scripts/cross.sh ARCH engine [DIR]    the engine and its tests, built in DIR (default
#                                              build-cross-ARCH) and run under qemu-user
#   bash scripts/cross.sh ARCH program [SHOTS]  the packaged ARCH program under qemu-user on
#                                              $DISPLAY: 12+3=, x^y, a division by zero, with
#                                              screenshots in SHOTS (default build-cross-ARCH)
#
# ARCH is arm64 (packaged and tested) or ppc64el (engine tests). scripts/install-deps.sh
# installs the cross compilers, qemu-user-static and the ARCH libraries through multiarch.
# The ARCH programs run on the multiarch root (/lib/ARCH-triplet), so qemu needs no -L.
# Exits 77 (skipped) when the cross compiler or qemu is missing.
set -euo pipefail

arch=${1:?usage: cross.sh ARCH [engine [DIR]]}
what=${2:-package}
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

case $arch in
  arm64) triplet=aarch64-linux-gnu; processor=aarch64; qemu=qemu-aarch64-static ;;
  ppc64el) triplet=powerpc64le-linux-gnu; processor=ppc64le; qemu=qemu-ppc64le-static ;;
  *) echo "cross.sh: no cross build for '$arch' (arm64, ppc64el)" >&2; exit 2 ;;
esac

for tool in "$triplet-g++" "$qemu"; do
  if ! command -v "$tool" >/dev/null; then
    echo "cross.sh: $tool is missing (scripts/install-deps.sh installs it): skipped" >&2
    exit 77
  fi
done

jobs=${VELMO_CROSS_JOBS:-$(nproc)}
[ "$what" != package ] || bash "$src/scripts/install-deps.sh" --cross-package

if [ "$what" = engine ]; then
  dir=${3:-$src/build-cross-$arch}
  cmake -S "$src" -B "$dir" -G Ninja -DVELMO_ENGINE_ONLY=ON -DVELMO_WERROR=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" \
        -DCMAKE_CXX_COMPILER="$triplet-g++" -DCMAKE_CROSSCOMPILING_EMULATOR="$qemu" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # The digits are those of x86: the same tests, the same number vectors.
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  exit 0
fi

if [ "$what" = program ]; then
  version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
  deb=$(dirname "$src")/calcvelmo_${version}_$arch.deb
  [ -e "$deb" ] || { echo "cross.sh: no $deb: build it with 'cross.sh $arch' first" >&2; exit 1; }
  : "${DISPLAY:?cross.sh program needs an X display}"
  shots=${3:-$src/build-cross-$arch}
  root=$src/build-cross-$arch/root
  rm -rf "$root" && mkdir -p "$root" "$shots" && dpkg-deb -x "$deb" "$root"
  log=$(mktemp)
  trap 'kill "${pid:-}" 2>/dev/null || true; rm -f "$log"' EXIT
  fail() { cat "$log"; echo "FAIL: $*"; exit 1; }
  source "$src/tests/e2e/windows.sh"
  # The help library (opened on F1) is the one cross.sh unpacked; the rest is multiarch.
  LC_ALL=fr_FR.UTF-8 "$qemu" -E LD_LIBRARY_PATH="$src/build-cross-$arch/chm/usr/lib" \
      "$root/usr/lib/calcvelmo/CalcVelmo" >"$log" 2>&1 &
  pid=$!
  win=$(wait_window "Calc Velmo" 600)   # qemu starts it in seconds, not tenths
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.5   # lets the window take the focus, as a person would before typing
  xdotool type --delay 80 "12+3="
  [ "$(copied)" = "15" ] || fail "12+3= did not show 15"
  import -window "$win" "$shots/$arch-12+3.png"
  echo "ok 12+3= shows 15"
  # x^y by the button (base, x^y, exponent, =): the digits the x86 program shows.
  while read -r base exponent shown; do
    xdotool type --delay 80 " $base"
    click_button "$win" "x puissance y"
    xdotool type --delay 80 "$exponent="
    got=$(copied)
    [ "$got" = "$shown" ] || fail "$base^$exponent shows '$got', not '$shown'"
    echo "ok $base^$exponent shows $got"
  done <<'CASES'
2 10 1024
2 0,5 1,41421356237309505
10 0,3 1,9952623149688796
1,5 2,5 2,75567596063107536
0,999 123,456 0,883805936595223951
CASES
  import -window "$win" "$shots/$arch-power.png"
  # A division by zero: the French box over the main window (both are named Calc Velmo).
  xdotool type --delay 80 " 1/0="
  box=
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -n1) && [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "1/0 showed no box"
  [ "$(xdotool getwindowname "$box")" = "Calc Velmo" ] || fail "the box is not the program's error box"
  sleep 0.5   # the box draws its text once mapped
  import -window root "$shots/$arch-division-by-zero.png"
  # The box's text is in the screenshot (the box offers no copy); here, that it closes.
  echo "ok 1/0 shows a box (its text: $arch-division-by-zero.png)"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" || break
    sleep 0.1
  done
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" && fail "the box stays open"
  echo "ok the box closes with Return"
  exit 0
fi

[ "$what" = package ] || { echo "cross.sh: '$what' is not engine, package nor program" >&2; exit 2; }

# libchm1 is not co-installable across architectures (it lies in /usr/lib, not in a multiarch
# folder), so the ARCH one the build reads (the header, and the library whose SONAME the
# program opens) is unpacked into a folder of its own.
chmroot=$src/build-cross-$arch/chm
if [ ! -e "$chmroot/usr/include/chm_lib.h" ]; then
  mkdir -p "$chmroot/debs"
  (cd "$chmroot/debs" && apt-get download "libchm1:$arch" "libchm-dev:$arch")
  for deb in "$chmroot"/debs/*.deb; do dpkg-deb -x "$deb" "$chmroot"; done
fi
# Every other build dependency is installed for ARCH (libchm-dev is the one provided above).
if ! unmet=$(dpkg-checkbuilddeps -a "$arch" -B 2>&1); then
  unmet=$(sed -n 's/.*Unmet build dependencies: //p' <<<"$unmet" | sed 's/libchm-dev\( ([^)]*)\)\?//')
  if [ -n "${unmet// /}" ]; then
    echo "cross.sh: unmet build dependencies for $arch: $unmet" >&2
    exit 1
  fi
fi

cd "$src"
export VELMO_CROSS_CHM_ROOT=$chmroot VELMO_CROSS_QEMU=$qemu
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -a "$arch" -B -d -us -uc -Pnocheck
version=$(dpkg-parsechangelog -S Version)
deb=$(dirname "$src")/calcvelmo_${version}_$arch.deb
dpkg-deb -c "$deb" >/dev/null
lintian --fail-on error,warning "$deb"
echo "cross.sh: $deb"

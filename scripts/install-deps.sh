#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages and locales that building, running and testing need.
# Quick when everything is there already; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  libchm-dev libchm-bin fp-utils libfontconfig-dev liblz4-dev libxxhash-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libx11-dev libxext-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev libwayland-dev
  weston qt6-wayland xcompmgr
  qt6-translations-l10n at-spi2-core python3-pyatspi python3-xlib dbus dbus-x11
  xvfb openbox xdotool x11-utils x11-xserver-utils xclip xdg-utils imagemagick
  desktop-file-utils appstream binutils-mingw-w64-x86-64
  man-db
  # The Debian package: its Build-Depends (debian/control) beside the ones above, the tools
  # that build and check it, and those that test it installed and compare two builds.
  libjpeg-dev pkgconf
  build-essential dpkg-dev debhelper fakeroot
  lintian
  autopkgtest
  diffoscope-minimal
  fonts-wine fonts-dejavu-core
  clang-14 libclang-rt-14-dev llvm-14
  libxdamage-dev libxres-dev libxtst-dev x11-apps valgrind
  locales
)
locales=(fr_FR.UTF-8 de_DE.UTF-8 en_US.UTF-8 ar_SA.UTF-8 fa_IR)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Another installation may hold the package lock (an unattended upgrade, a second run of
# this script): apt-get waits for it instead of giving up. The lists' lock has no such
# wait, so the update is tried again while another update holds it.
lock_wait=(-o DPkg::Lock::Timeout=900)
update() {
  local out
  for _ in $(seq 90); do
    if out=$("${sudo[@]}" apt-get "${lock_wait[@]}" update -qq 2>&1); then return 0; fi
    grep -q 'Could not get lock' <<<"$out" || { echo "$out" >&2; return 1; }
    sleep 10
  done
  echo "$out" >&2
  return 1
}
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq "${missing[@]}"
fi

# The cross builds (scripts/cross.sh): the compilers, qemu-user, and through multiarch the
# libraries of arm64 (the package and the engine tests) and ppc64el (the engine tests).
# libchm-dev is left out: its arm64 library cannot be installed beside the amd64 one, so
# cross.sh unpacks it apart. --no-remove: an ARCH package never displaces a native one.
cross_libs=(libgtest-dev libmpfr-dev)
arm64_libs=(qt6-base-dev libxcb1-dev libxcb-shape0-dev libxcb-xfixes0-dev libx11-dev libxext-dev
            libjpeg-dev libfontconfig-dev libwayland-dev liblz4-dev libxxhash-dev)
cross=(qemu-user-static crossbuild-essential-arm64 crossbuild-essential-ppc64el
       "${cross_libs[@]/%/:arm64}" "${cross_libs[@]/%/:ppc64el}")
# The arm64 toolkit and window libraries only for the arm64 package (cross.sh calls this script
# with --cross-package): the suite's cross tests build the engine alone.
[ "${1:-}" != --cross-package ] || cross+=("${arm64_libs[@]/%/:arm64}")
added=0
for arch in arm64 ppc64el; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || { "${sudo[@]}" dpkg --add-architecture "$arch"; added=1; }
done
missing=()
for p in "${cross[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $added -eq 1 ]; then
  echo "Installing for the cross builds: ${missing[*]}"
  update
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" \
      install -y -qq --no-remove "${missing[@]}"
fi

# The tests read the separators of these locales, and run the program under right-to-left ones.
need_gen=0
for l in "${locales[@]}"; do
  norm=$(echo "$l" | sed 's/UTF-8/utf8/')
  locale -a 2>/dev/null | grep -qx "$norm" || need_gen=1
done
if [ $need_gen -eq 1 ]; then
  for l in "${locales[@]}"; do
    "${sudo[@]}" sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" locale-gen >/dev/null
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages and locales that building, running and testing need.
# Quick when everything is there already; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  libchm-dev libchm-bin fp-utils
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libx11-dev libxext-dev libxcb1-dev
  weston qt6-wayland
  qt6-translations-l10n at-spi2-core python3-pyatspi dbus dbus-x11
  xvfb openbox xdotool x11-utils x11-xserver-utils xclip xdg-utils imagemagick
  desktop-file-utils appstream binutils-mingw-w64-x86-64
  dpkg-dev lintian man-db
  fonts-wine fonts-dejavu-core
  clang-14 libclang-rt-14-dev llvm-14
  libxdamage-dev libxres-dev libxtst-dev x11-apps valgrind
  locales
)
locales=(fr_FR.UTF-8 de_DE.UTF-8 en_US.UTF-8)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The tests read the separators of these locales.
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

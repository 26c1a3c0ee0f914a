#!/bin/bash
# SPDX-License-Identifier: MIT
# Cross builds from this x86 machine for another Debian architecture, run under qemu-user.
#
#   bash scripts/cross.sh ARCH                 the package: calcvelmo_*_ARCH.deb beside the source
#                                              folder, checked by lintian
#   bash scripts/cross.sh ARCH engine [DIR]    the engine and its tests, built in DIR (default
#                                              build-cross-ARCH) and run under qemu-user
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

jobs=${VELMO_CROSS_JOBS:-4}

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

[ "$what" = package ] || { echo "cross.sh: '$what' is neither engine nor package" >&2; exit 2; }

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

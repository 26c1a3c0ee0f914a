#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the source and binary packages as a distribution does (dpkg-buildpackage -us -uc)
# from a copy of the source tree, and checks the binary package: exactly the listed files,
# its fields, an Installed-Size that matches its files, a stripped program without a run path.
# Usage: build_package.sh SOURCE OUT CONTENTS VERSION SONAME...   (the packages land in OUT)
# The SONAMEs are those of the libraries the program opens on first use: Depends must name
# the package of each, since the program's NEEDED entries do not.
set -euo pipefail
source=$1 out=$2 contents=$3 version=$4
shift 4
opened=("$@")
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/debbuild.sh"

rm -rf "$out"
mkdir -p "$out"
debbuild "$source" "$out/calcvelmo-$version" "$out/build.log" -j"$(nproc)"
# dpkg-buildpackage -us -uc: the source package and the binary one
arch=$(dpkg --print-architecture)
deb=$out/calcvelmo_${version}_$arch.deb
for f in "$deb" "$out/calcvelmo_$version.dsc" "$out/calcvelmo_${version}_$arch.changes"; do
    [ -f "$f" ] || { ls "$out"; fail "no $(basename "$f"): debian/changelog and the project version disagree?"; }
done
echo "ok dpkg-buildpackage made $(cd "$out" && echo *.deb *.dsc)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Files and links, not folders, each under /usr: the installed tree's, and the docs dh adds.
dpkg-deb --fsys-tarfile "$deb" | tar -t --no-recursion -v | awk '$1 !~ /^d/ { print $6 }' \
    | sed 's|^\./usr/||' | sort >"$tmp/got"
{ grep -v '^#' "$contents"; printf '%s\n' share/doc/calcvelmo/changelog.gz share/doc/calcvelmo/copyright; } \
    | sort >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "the package does not hold exactly the listed files"
echo "ok the package holds the listed files"

field() { dpkg-deb --field "$deb" "$1"; }
depends=$(field Depends)
for need in fonts-wine libqt6widgets6 libqt6gui6 libqt6core6 libchm1 libjpeg62-turbo libwayland-client0 libc6; do
    grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done
for soname in "${opened[@]}"; do
    owner=$(dpkg-query -S "*/$soname" | head -1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no installed package holds $soname"
    grep -Eq "(^|, )$owner( |,|$)" <<<"$depends" || fail "Depends lacks $owner, whose $soname the program opens: $depends"
done
# The toolkit's French translation, and its Wayland plug-in (without it a Wayland session runs
# the calculator on XWayland).
[ "$(field Recommends)" = "qt6-translations-l10n, qt6-wayland" ] || fail "Recommends: $(field Recommends)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the project's is $version"
echo "ok Depends: $depends"

mkdir "$tmp/root"
dpkg-deb --extract "$deb" "$tmp/root"
# dpkg counts each file in whole KiB and each folder or link as one (and a few KiB of its own).
size=$(field Installed-Size)
files=$(find "$tmp/root" -type f -printf '%s\n' | awk '{ k += int(($1 + 1023) / 1024) } END { print k }')
others=$(find "$tmp/root" -mindepth 1 ! -type f | wc -l)
[ "$size" -ge $((files + others)) ] && [ "$size" -le $((files + others + 8)) ] \
    || fail "Installed-Size $size KiB for $files KiB of files and $others folders and links"
echo "ok Installed-Size $size KiB matches the files"
program=$tmp/root/usr/lib/calcvelmo/CalcVelmo
! readelf -d "$program" | grep -Eq 'RPATH|RUNPATH' || fail "the program has a run path"
! readelf -S "$program" | grep -Eq '\.symtab|\.debug_' || fail "the program is not stripped"
readelf -d "$program" | grep -q 'BIND_NOW' || fail "the program's relocations are not bound at start-up"
[ "$(readlink "$tmp/root/usr/bin/calcvelmo")" = ../lib/calcvelmo/CalcVelmo ] || fail "launcher link"
echo "ok the program is stripped, hardened, has no run path, and the launcher links to it"

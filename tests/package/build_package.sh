#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a release build of the source, as the README says, and
# checks what it holds: exactly the listed files, the dependencies, a stripped program
# without a run path.
# Usage: build_package.sh SOURCE RELEASE_BUILD DEB CONTENTS
set -euo pipefail
source=$1 build=$2 deb=$3 contents=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$tmp/configure.log" \
    || { cat "$tmp/configure.log"; fail "configuration"; }
cmake --build "$build" -j8 >"$tmp/build.log" || { tail -50 "$tmp/build.log"; fail "build"; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" || { cat "$tmp/cpack.log"; fail "cpack"; }
[ -f "$deb" ] || { ls "$build"/*.deb 2>/dev/null; fail "no $(basename "$deb")"; }
echo "ok cpack made $(basename "$deb")"

# Files and links, not folders, each under /usr.
dpkg-deb --fsys-tarfile "$deb" | tar -t --no-recursion -v | awk '$1 !~ /^d/ { print $6 }' \
    | sed 's|^\./usr/||' | sort >"$tmp/got"
grep -v '^#' "$contents" | sort >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "the package does not hold exactly the listed files"
echo "ok the package holds the listed files"

field() { dpkg-deb --field "$deb" "$1"; }
depends=$(field Depends)
for need in fonts-wine libqt6widgets6 libqt6gui6 libqt6core6 libchm1 libjpeg62-turbo libc6; do
    grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done
[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(field Recommends)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
echo "ok Depends: $depends"

mkdir "$tmp/root"
dpkg-deb --extract "$deb" "$tmp/root"
program=$tmp/root/usr/lib/calcvelmo/CalcVelmo
! readelf -d "$program" | grep -Eq 'RPATH|RUNPATH' || fail "the program has a run path"
! readelf -S "$program" | grep -Eq '\.symtab|\.debug_' || fail "the program is not stripped"
[ "$(readlink "$tmp/root/usr/bin/calcvelmo")" = ../lib/calcvelmo/CalcVelmo ] || fail "launcher link"
echo "ok the program is stripped, has no run path, and the launcher links to it"

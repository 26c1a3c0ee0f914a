#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CMake's default generator (Unix Makefiles, which the Debian build uses) in a fresh folder,
# in parallel: the program and its help are made; after a change of a source of each kind the
# build runs again, and every output that source feeds is newer than it. The sources
# are a copy, so the changes leave the tree's other builds alone.
# Usage: makefiles.sh SOURCE SCRATCH
set -euo pipefail
scratch=$2 source=$2/source build=$2/build
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/debbuild.sh"
. "$(dirname "$0")/../support/wait.sh"
copysource "$1" "$source"
rm -rf "$build"
log=$scratch/build.log
: >"$log"
cmake -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$log" 2>&1 \
    || { cat "$log"; fail "configuration"; }
later_than() { local now; now=$(date +%s); echo "$now"; [ "$now" -gt "$(stat -c %Y "$1")" ]; }
make() { cmake --build "$build" -j"$(nproc)" >>"$log" 2>&1 || { tail -40 "$log"; fail "$1"; }; }
make "the first build"
version=$("$build/bin/CalcVelmo" --version) || fail "CalcVelmo --version"
[ -s "$build/bin/Orvane.chm" ] || fail "no help file"
echo "ok the program ($version) and its help are built"

# a source | an output it feeds | a line to add to it (a configured file is written again
# only when its text changes, so a touch alone rightly leaves its outputs as they are)
while read -r input output line; do
    # A second later than the last build, as Make's time stamps may be coarse.
    wait_for "the clock past the last build's second" 5 later_than "$log" || fail "the clock stands still"
    if [ -n "$line" ]; then echo "$line" >>"$source/$input"; else touch "$source/$input"; fi
    make "the build after changing $input"
    [ "$build/$output" -nt "$source/$input" ] || fail "$output was not made again after $input changed"
    echo "ok after a change of $input, $output is made again"
done <<'LIST'
assets/skin/skin@2x.bmp assets/prepared/skin/skin@2x.bmp
assets/icons/calcvelmo-32.png assets/prepared/icons/calcvelmo-32.bmp
ui/CalculetteVelmo.ui assets/faces/faces.qrc
help/index.htm bin/Orvane.chm
packaging/calcvelmo.fr.1.in packaging/man/fr/calcvelmo.1.gz .\" changed
engine/calculette.cpp bin/CalcVelmo
LIST

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the packages a second time, in another folder, later, with another umask, locale,
# time zone and number of jobs, and compares the .deb files with those of the first build
# (build_package.sh): they must be the same bytes. On a difference diffoscope shows where.
# Usage: reproducible.sh SOURCE FIRST_OUT SECOND_OUT VERSION
set -euo pipefail
source=$1 first=$2 second=$3 version=$4
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/debbuild.sh"

rm -rf "$second"
(
    umask 0002
    export LC_ALL=fr_FR.UTF-8 LANGUAGE=fr TZ=Etc/GMT-14
    debbuild "$source" "$second/elsewhere/calcvelmo" "$second/build.log" -j$(($(nproc) + 1)) -b
)
status=0
for deb in "$first"/*.deb; do
    name=$(basename "$deb")
    [ -f "$second/elsewhere/$name" ] || { echo "FAIL: the second build made no $name"; status=1; continue; }
    if cmp "$deb" "$second/elsewhere/$name"; then
        echo "ok $name is the same in both builds: $(sha256sum <"$deb" | cut -d' ' -f1)"
    else
        status=1
        echo "FAIL: $name differs between the builds"
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$deb" "$second/elsewhere/$name" | head -300 || true
        fi
    fi
done
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program beside help files as deep as a file can ask: index trees that are chains
# of 300 000 blocks (one looping back to its root) get the viewer's French message; a table
# of contents nesting 100 000 lists opens on its page; pages nesting 30 tables or 50 000
# blocks are answered with a French line. The calculator keeps its number.
# Usage: deep_help.sh PROGRAM HELPFILE GENERATOR (tests/e2e/deep_help_files.cpp). Needs DISPLAY.
set -euo pipefail
program=$1 built=$2 generator=$3
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$generator" "$files"
size=$(stat -c %s "$files/deep-chain.chm")
[ "$size" -gt 9600000 ] || { echo "FAIL: deep-chain.chm has $size bytes"; exit 1; }
bash "$(dirname "$0")/damaged_help.sh" --given-only "$program" "$built" \
    "$files/deep-chain.chm" "$files/deep-cycle.chm" --shows "Aide profonde" "$files/deep-sitemap.chm" \
    --shows "est trop imbriquée pour être affichée" "$files/deep-tables.chm" "$files/deep-page.chm"

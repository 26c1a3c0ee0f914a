#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program copied with its help into a folder whose name is Latin-1 (not UTF-8) and
# renamed with a colon, started through a link as help_through_link.sh starts it: F1 opens the
# help topic beside the program, under a UTF-8 locale.
# $1 is the program, $2 its help file. Needs DISPLAY (the X session fixture).
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
folder=$tmp/$'Donn\xe9es'
mkdir "$folder"
cp "$1" "$folder/calc:velmo"
cp "$2" "$folder/Orvane.chm"
ln -s "$folder/calc:velmo" "$tmp/calcvelmo"
bash "$(dirname "$0")/help_through_link.sh" "$tmp/calcvelmo"

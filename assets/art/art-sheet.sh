#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/art-sheet.png, a magnified contact sheet of the button pictures and the icon:
# buttons at 8x (1x file) and 4x (@2x file) on speed-button grey, then at real size on a button,
# then each icon size and the ten images of the .ico, magnified to a common height.
set -euo pipefail
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grey='#d4d0c8'
names=(plus minus multiply divide sqrt square power backspace)

for n in "${names[@]}"; do
  convert assets/buttons/$n.png -background "$grey" -flatten -filter point -resize 800% "$tmp/a_$n.png"
  convert assets/buttons/$n@2x.png -background "$grey" -flatten -filter point -resize 400% "$tmp/b_$n.png"
  convert -size 30x30 xc:"$grey" -fill none -stroke white -draw 'line 0,0 29,0 line 0,0 0,29' \
    -stroke '#808080' -draw 'line 29,1 29,29 line 1,29 29,29' \
    assets/buttons/$n.png -gravity center -composite -filter point -resize 300% "$tmp/c_$n.png"
done
montage $(for n in "${names[@]}"; do echo "$tmp/a_$n.png"; done) \
        $(for n in "${names[@]}"; do echo "$tmp/b_$n.png"; done) \
        $(for n in "${names[@]}"; do echo "$tmp/c_$n.png"; done) \
        -tile 8x3 -geometry '192x192>+6+6' -background white "$tmp/buttons.png"

for s in 16 32 48 256; do
  convert assets/icons/calcvelmo-$s.png -background white -flatten -filter point -resize 256x256 "$tmp/i_$s.png"
done
montage "$tmp"/i_16.png "$tmp"/i_32.png "$tmp"/i_48.png "$tmp"/i_256.png \
        -tile 4x1 -geometry +6+6 -background white "$tmp/icons.png"
for i in $(seq 0 8); do
  convert "app/CalcVelmo.ico[$i]" -background white -flatten -filter point -resize 144x144 "$tmp/ico_$i.png"
done
montage "$tmp"/ico_{0..8}.png -tile 9x1 -geometry +6+6 -background '#bbbbbb' "$tmp/ico.png"

mkdir -p docs
convert "$tmp/buttons.png" "$tmp/icons.png" "$tmp/ico.png" -background white -gravity center -append +repage -depth 8 docs/art-sheet.png

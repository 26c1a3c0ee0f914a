#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws help/images/touches.png, the map of the keys shown in the help, with ImageMagick.
# The boxes are the buttons of the main window (client pixels), scaled by 3/2 and
# shifted so that the area from (100, 145) to (555, 375) fills the picture.
# A scale of 2 draws the same map at twice the density (touches@2x.png), for
# screens with a device pixel ratio of 2: every length is doubled, none rounded apart.
# Run from the repository root: bash help/tools/draw-keypad.sh [OUT [SCALE]]
#   bash help/tools/draw-keypad.sh help/images/touches.png
#   bash help/tools/draw-keypad.sh help/images/touches@2x.png 2
set -euo pipefail
out=${1:-help/images/touches.png}
scale=${2:-1}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# label|left|top|width|height|kind (d digit, o operator, f function, b bar, s screen)
keys=(
  "6|211|186|30|30|d" "7|243|186|30|30|d" "8|275|186|30|30|d" "9|307|186|30|30|d"
  "2|211|218|30|30|d" "3|243|218|30|30|d" "4|275|218|30|30|d" "5|307|218|30|30|d"
  ".|211|250|30|30|d" "0|243|250|62|30|d" "1|307|250|30|30|d"
  "+/-|211|282|30|30|f" "Pi|243|282|45|30|f" "Phi|290|282|47|30|f"
  "C|343|186|46|30|f" "←|391|186|46|30|f"
  "×|343|218|30|30|o" "÷|375|218|30|30|o" "%|407|218|30|30|o"
  "+|343|250|62|30|o" "−|407|250|30|30|o"
  "√|343|282|30|30|o" "x²|375|282|30|30|o" "xʸ|407|282|30|30|o"
  "=|211|314|226|27|o"
  "...|128|317|23|22|f" "2|152|317|23|22|f" "4|176|317|23|22|f"
  "Aide|107|344|145|23|b" "A propos de...|254|344|145|23|b" "Fermer|401|344|145|23|b"
  "0|210|155|226|27|s"
)

width=$(( 683 * scale )) height=$(( 345 * scale ))
stroke=$(( 15 * scale )) # tenths of a pixel
args=(-size ${width}x${height} xc:'#e8eef6' -strokewidth "${stroke%?}.${stroke: -1}")
for k in "${keys[@]}"; do
  IFS='|' read -r label x y w h kind <<<"$k"
  x0=$(( (x - 100) * 3 / 2 * scale )); y0=$(( (y - 145) * 3 / 2 * scale ))
  x1=$(( x0 + w * 3 / 2 * scale )); y1=$(( y0 + h * 3 / 2 * scale ))
  case $kind in
    d) fill='#ffffff' ;; o) fill='#d6e4f5' ;; f) fill='#f3e7c9' ;; b) fill='#dfe7df' ;; s) fill='#fbfdf6' ;;
  esac
  r=$(( 5 * scale ))
  args+=(-stroke '#5a6b80' -fill "$fill" -draw "roundrectangle $x0,$y0 $x1,$y1 $r,$r" -stroke none)
  size=18
  [ "$kind" = b ] && size=14
  [ "$kind" = f ] && [ ${#label} -gt 1 ] && size=14
  size=$(( size * scale ))
  face=$font; [ "$kind" = d ] && face=$bold
  if [ "$kind" = s ]; then
    offset=$(printf '%+d%+d' $(( width - x1 + 8 * scale )) $(( (y0 + y1) / 2 - height / 2 )))
    gravity=east
  else
    offset=$(printf '%+d%+d' $(( (x0 + x1) / 2 - width / 2 )) $(( (y0 + y1) / 2 - height / 2 )))
    gravity=center
  fi
  args+=(-fill '#1d2a3a' -font "$face" -pointsize $size -gravity $gravity -annotate "$offset" "$label")
done
args+=(-gravity northwest -fill '#1d2a3a' -font "$font" -pointsize $(( 14 * scale )) \
  -annotate +$(( 40 * scale ))+$(( 220 * scale )) "Décimales")
convert "${args[@]}" -strip -depth 8 "$out"

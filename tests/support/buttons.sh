# SPDX-License-Identifier: MIT
# Sourced by the test scripts (through tests/e2e/windows.sh): the main window's controls by
# name, their centres read from ui/CalculetteVelmo.ui by buttons.py when first asked for.
# A name is a control's accessible name ("Fermer", "7", "Multiplier", "À propos", "Égal"), its
# object name in the form ("FermerButton"), or "skin" (a bare point of the skin).
#
# button_centre NAME      "X Y": the centre in the window's logical pixels (at 1x)
# button_at NAME [SCALE]  "X Y": the centre at SCALE ($scale, else 1), in whole device pixels
# click_button WINDOW NAME [BUTTON]
#                         a click there (windows.sh's click, which scales by $scale)
velmo_buttons_py="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/buttons.py"
declare -gA velmo_buttons=()

# velmo_button NAME: the centre into $velmo_button, the table read in this shell once.
velmo_button() {
    if [ "${#velmo_buttons[@]}" -eq 0 ]; then
        local x y name
        while read -r x y name; do
            velmo_buttons[$name]="$x $y"
        done < <(/usr/bin/python3 "$velmo_buttons_py" table)
        [ "${#velmo_buttons[@]}" -gt 0 ] || { echo "buttons.py gave no table of controls" >&2; return 1; }
    fi
    velmo_button=${velmo_buttons[$1]:-}
    [ -n "$velmo_button" ] ||
        { echo "no control named «$1» in the main window's form (buttons.py table lists them)" >&2; return 1; }
}

button_centre() { velmo_button "$1" && echo "$velmo_button"; }

button_at() {
    velmo_button "$1" || return 1
    awk -v s="${2:-${scale:-1}}" -v c="$velmo_button" \
        'BEGIN { split(c, p, " "); printf "%d %d\n", p[1] * s + 0.5, p[2] * s + 0.5 }'
}

click_button() {
    velmo_button "$2" || fail "no control named «$2»"
    # shellcheck disable=SC2086
    click "$1" $velmo_button "${3:-1}"
}

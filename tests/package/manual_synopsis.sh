#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each manual page's SYNOPSIS, as man shows it, names every option that its OPTIONS list, with
# the same argument word.
# Usage: manual_synopsis.sh PAGE…
set -uo pipefail
command -v man >/dev/null || { echo "skipped: man not found (Debian package man-db)"; exit 77; }
failed=0
for page in "$@"; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --local-file "$page" 2>/dev/null | col -b)
    [ -n "$text" ] || { echo "FAIL: man shows nothing for $page"; exit 1; }
    synopsis=$(awk '/^[A-Z]/ {section = $0; next} section == "SYNOPSIS"' <<<"$text" | tr -s ' \n' ' ')
    # An option's entry in the source: the tag after .TP in OPTIONS, .B \-name or
    # .BI \-name " argument".
    options=$(awk '/^\.SH/ {section = $2; next} section == "OPTIONS" && tag && /^\.BI? \\-/ {print}
                   {tag = /^\.TP/}' "$page" | sed 's/^\.BI* //; s/\\-/-/g; s/"//g; s/  */ /g')
    [ -n "$options" ] || { echo "FAIL: $page lists no option"; failed=1; continue; }
    while read -r option; do
        case " $synopsis " in
        *"[$option]"* | *"[$option "* | *" $option]"* | *" $option "*) ;;
        *) echo "FAIL: $page: the SYNOPSIS ($synopsis) lacks «$option»"; failed=1 ;;
        esac
    done <<<"$options"
done
[ "$failed" -eq 0 ] && echo "ok every option of OPTIONS is in the SYNOPSIS"
exit "$failed"

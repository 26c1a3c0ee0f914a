#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The French manual page as man shows it, at several widths: a space that never breaks the
# line stands before each colon, semicolon, question and exclamation mark and inside « »,
# as French typography wants.
# Usage: manual_typography.sh PAGE
set -uo pipefail
page=$1
command -v man >/dev/null || { echo "skipped: man not found (Debian package man-db)"; exit 77; }
failed=0
for width in 60 80 100; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=$width man --local-file "$page" 2>/dev/null)
    [ -n "$text" ] || { echo "FAIL: man shows nothing for $page"; exit 1; }
    # A mark glued to the word before it, or a line broken before the mark. A colon or semicolon
    # inside a word (an address, a list of plug-ins such as wayland;xcb) is no punctuation.
    bad=$(grep -nP '[^\s\x{a0}][:;!?](?=\s|$)|[^\s\x{a0}]»|«[^\s\x{a0}]|^\s*[:;!?»]' <<<"$text")
    if [ -n "$bad" ]; then
        echo "FAIL at width $width:"
        echo "$bad"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "ok every colon, semicolon and guillemet has its space"
exit "$failed"

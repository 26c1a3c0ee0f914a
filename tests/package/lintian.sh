#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian --pedantic on the source and binary packages (their .changes): no error, no warning.
# Information, pedantic and experimental tags are shown, and any overridden ones.
# Usage: lintian.sh LINTIAN CHANGES
set -uo pipefail
"$1" --display-info --pedantic --display-experimental --show-overrides --fail-on error,warning "$2"
status=$?
[ "$status" -eq 0 ] && echo "ok lintian --pedantic: no error, no warning"
exit "$status"

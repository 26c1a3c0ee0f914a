#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian on the package: no error, and no warning that the package's overrides do not explain.
# Usage: lintian.sh LINTIAN DEB
set -uo pipefail
"$1" --fail-on error,warning --display-experimental "$2"
status=$?
[ "$status" -eq 0 ] && echo "ok lintian: no error, no warning left"
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The help viewer where chmlib cannot be loaded: in a mount namespace of its own, the library's
# file is an empty one, and the viewer's test of that case ($1, a tst_helpviewer) says that
# chmlib is missing. Skipped (status 77) where no mount namespace can be made.
set -euo pipefail
test=$1
library=$(readlink -f "$(ldconfig -p | awk '/libchm\.so\.1 /{print $NF; exit}')")
[ -f "$library" ] || { echo "chmlib is not installed"; exit 1; }
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
unshare -m true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }
unshare -m bash -c 'mount --bind "$1" "$2" && exec "$3" withoutChmlib' _ "$empty" "$library" "$test"

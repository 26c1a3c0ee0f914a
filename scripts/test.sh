#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: the whole suite (dev preset, in
# build-dev or $VELMO_BUILD_DIR), the whole suite again under ASan and UBSan with leak
# checking (sanitize preset, in build-sanitize), and the bounded fuzz runs where the tree
# has them. The X tests start their own X session (a CTest fixture).
# With arguments, only the first suite runs, and they go to ctest: bash scripts/test.sh -L engine
# As many tests run at once as this process may use cores (nproc follows taskset); the heavy
# ones count for several (their PROCESSORS), so a small machine runs them one by one.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()
jobs=$(nproc)

bash scripts/build.sh || exit 1
if [ -n "${VELMO_BUILD_DIR:-}" ]; then
    ctest --test-dir "$VELMO_BUILD_DIR" --output-on-failure -j "$jobs" "$@" || failed+=("tests")
else
    ctest --preset dev -j "$jobs" "$@" || failed+=("tests")
fi

if [ $# -eq 0 ]; then
    echo "== The whole suite under ASan and UBSan"
    if (unset VELMO_BUILD_DIR; VELMO_PRESET=sanitize bash scripts/build.sh); then
        ctest --preset sanitize -j "$jobs" || failed+=("sanitizer tests")
    else
        failed+=("sanitizer build")
    fi
    if [ -f scripts/fuzz.sh ]; then
        echo "== Bounded fuzz runs"
        bash scripts/fuzz.sh 60 || failed+=("fuzzing")
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All passed."

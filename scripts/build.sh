#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing and builds everything with a preset of CMakePresets.json: dev
# (or $VELMO_PRESET), into the preset's folder (build-dev) or into $VELMO_BUILD_DIR, with as
# many jobs as this process may use cores (nproc follows taskset).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset=${VELMO_PRESET:-dev}
if [ -n "${VELMO_BUILD_DIR:-}" ]; then
    cmake --preset "$preset" -B "$VELMO_BUILD_DIR" >/dev/null
    cmake --build "$VELMO_BUILD_DIR" --parallel "$(nproc)"
else
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(nproc)"
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test (engine, platform, windows,
# end to end) on a private virtual X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build=${VELMO_BUILD_DIR:-build}
exec bash scripts/xsession.sh ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"

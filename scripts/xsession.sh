#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X session (the tests' fixture: Xvfb and openbox), then ends it.
#   xsession.sh [--screen WxH] COMMAND…
set -euo pipefail
screen=()
if [ "${1:-}" = --screen ]; then
  screen=("$2")
  shift 2
fi
fixture=$(dirname "$0")/xfixture.sh
dir=$(mktemp -d)
trap 'bash "$fixture" stop "$dir"; rm -rf "$dir"' EXIT
bash "$fixture" start "$dir" "${screen[@]}" >/dev/null
bash "$fixture" run "$dir" "$@"

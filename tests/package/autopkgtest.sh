#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# autopkgtest on the built packages, on this machine (the null runner): the tests of
# debian/tests/control against the installed package, then the package purged.
# Installs a package, so it needs root or password-less sudo, else it is skipped.
# Usage: autopkgtest.sh OUT VERSION   (OUT holds the .dsc and the .deb)
set -euo pipefail
out=$1 version=$2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "skipped: autopkgtest installs the package: it needs root or password-less sudo"; exit 77; }
    sudo=(sudo -n)
fi
command -v autopkgtest >/dev/null || { echo "skipped: autopkgtest not found (Debian package autopkgtest)"; exit 77; }
# One install test at a time on this machine, whichever build folder or clone runs it.
exec 9>>/tmp/calcvelmo-install-test.lock
flock -w 900 9 || { echo "FAIL: another install test holds the machine"; exit 1; }
arch=$(dpkg --print-architecture)
tmp=$(mktemp -d)
trap '"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 purge calcvelmo >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
status=0
"${sudo[@]}" autopkgtest --output-dir "$tmp/results" \
    "$out/calcvelmo_$version.dsc" "$out/calcvelmo_${version}_$arch.deb" -- null || status=$?
cat "$tmp/results/summary" 2>/dev/null || true
# 2: a test was skipped; 8: no test ran. Anything but 0 fails.
[ "$status" -eq 0 ] || { echo "FAIL: autopkgtest status $status"; exit 1; }
echo "ok autopkgtest passed"

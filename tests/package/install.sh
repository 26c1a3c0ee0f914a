#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package on this machine with apt-get, starts /usr/bin/calcvelmo on the X
# session, opens the help with F1, ends the program with "Fermer", purges the package and
# checks that nothing of it is left. Needs root or password-less sudo, else it is skipped.
# Usage: install.sh OUT VERSION HELP_THROUGH_LINK_SCRIPT   (OUT holds the .deb)
set -euo pipefail
deb=$(realpath "$1/calcvelmo_$2_$(dpkg --print-architecture).deb") run_help=$3
package=calcvelmo
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "skipped: installing a package needs root or password-less sudo"; exit 77; }
    sudo=(sudo -n)
fi
# One install test at a time on this machine, whichever build folder or clone runs it.
exec 9>>/tmp/calcvelmo-install-test.lock
flock -w 900 9 || { echo "FAIL: another install test holds the machine"; exit 1; }
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600)
tmp=$(mktemp -d)
purge() { "${apt[@]}" purge "$package" >"$tmp/purge.log" 2>&1; }
trap 'purge || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
installed() { [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ]; }

# A copy left by an interrupted run goes first.
installed && purge
# Only what Depends names: the recommended Qt translations are not needed to run.
"${apt[@]}" install --no-install-recommends "$deb" >"$tmp/install.log" 2>&1 \
    || { cat "$tmp/install.log"; fail "apt-get install"; }
installed || fail "not installed"
echo "ok installed with apt-get"
dpkg-query -L "$package" >"$tmp/files"
[ "$(LC_ALL=C.UTF-8 man -w "$package" 2>/dev/null)" = /usr/share/man/man1/calcvelmo.1.gz ] || fail "man -w $package"
[ "$(LC_ALL=fr_FR.UTF-8 man -w "$package" 2>/dev/null)" = /usr/share/man/fr/man1/calcvelmo.1.gz ] \
    || fail "LC_ALL=fr_FR.UTF-8 man -w $package"
[ "$(command -v "$package")" = /usr/bin/calcvelmo ] || fail "calcvelmo is not on the PATH"

bash "$run_help" /usr/bin/calcvelmo

purge || { cat "$tmp/purge.log"; fail "apt-get purge"; }
[ -z "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -v '^unknown ok not-installed$' || true)" ] \
    || fail "dpkg still knows the package: $(dpkg-query -W -f='${Status}' "$package")"
left=()
while read -r path; do
    # Folders shared with other packages stay; files, links and our own folders go.
    if [ -L "$path" ] || [ -f "$path" ]; then left+=("$path"); fi
done <"$tmp/files"
for own in /usr/lib/calcvelmo /usr/share/doc/calcvelmo; do [ -e "$own" ] && left+=("$own"); done
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
echo "ok purged: nothing of the package is left"

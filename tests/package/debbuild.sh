# SPDX-License-Identifier: MIT
# Sourced by the package tests. debbuild SOURCE FOLDER LOG [dpkg-buildpackage options…]
# copies the source tree to FOLDER and builds the package there with dpkg-buildpackage,
# without the tests (nocheck: the suite runs them itself). The results land in FOLDER's
# parent, as dpkg-buildpackage puts them. Each script defines fail() before it calls these.
# copysource SOURCE FOLDER: the files git knows, as they stand, untracked new ones included.
copysource() {
    local source=$1 folder=$2
    rm -rf "$folder"
    mkdir -p "$folder"
    if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard \
            | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
            | tar --null -T - -cf -) | tar -C "$folder" -xf -
    else
        tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$folder" -xf -
    fi
}

debbuild() {
    local source=$1 folder=$2 log=$3
    shift 3
    copysource "$source" "$folder"
    (cd "$folder" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc --build-profiles=nocheck "$@") >"$log" 2>&1 \
        || { tail -60 "$log"; fail "dpkg-buildpackage in $folder"; }
}

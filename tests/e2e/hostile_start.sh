#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program started in hostile environments: toolkit plug-in folders without the Wayland
# or any platform plug-in (a copy of the program beside a qt.conf naming such a folder) in a
# Wayland session with and without an X server, X displays naming a screen the server lacks or
# speaking no X11, a FIFO where Wine's Tahoma face should be, too few descriptors or processes,
# and a libwayland-client whose constructor never returns. Each case either opens the
# calculator on the X server or ends with status 1 and its French lines, never an abort or a
# hang. Needs DISPLAY (the X session fixture), weston, and root for the mount namespace and
# the other user; $1 is the program's folder.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'kill ${app:-} ${weston:-} ${garbage:-} ${second_x:-} ${second_weston:-} 2>/dev/null; rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
source "$(dirname "$0")/windows.sh"
cr=$'\r'
no_display="Calc Velmo : aucun affichage disponible \\(ni serveur X ni compositeur Wayland\\) ; vérifiez la variable DISPLAY ou WAYLAND_DISPLAY\\.$cr"
no_wayland_plugin="Calc Velmo : le module d'affichage « wayland » de Qt n'est pas installé \\(paquet qt6-wayland\\)\\.$cr"
x=$DISPLAY
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A Wayland session of our own.
weston --backend=headless-backend.so --use-pixman --socket=velmo-hostile --width=800 --height=600 \
    >"$tmp/weston.log" 2>&1 & weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/velmo-hostile" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/velmo-hostile" ] || { echo "FAIL: weston did not start"; cat "$tmp/weston.log"; exit 1; }

# Copies of the program whose toolkit plug-in folder holds only the X11 plug-in, or none.
# The toolkit's own folder, beside the QtCore the program loads (not another architecture's).
qt_plugins=$(dirname "$(ldd "$bin/CalcVelmo" | awk '/libQt6Core/ {print $3}')")/qt6/plugins/platforms
for kind in xcb-only none; do
    mkdir -p "$tmp/$kind/plugins/platforms"
    cp "$bin/CalcVelmo" "$tmp/$kind/"
    printf '[Paths]\nPlugins = %s\n' "$tmp/$kind/plugins" >"$tmp/$kind/qt.conf"
done
ln -s "$qt_plugins/libqxcb.so" "$tmp/xcb-only/plugins/platforms/"

# An X server that sends noise for its setup.
/usr/bin/python3 "$(dirname "$0")/fake_display.py" --noise tcp >"$tmp/garbage" & garbage=$!
for _ in $(seq 100); do [ -s "$tmp/garbage" ] && break; sleep 0.05; done
garbage_display=127.0.0.1:$(cat "$tmp/garbage")

# Wine's faces in a folder of our own, Tahoma's a FIFO, mounted over Debian's in a mount
# namespace of the program's own.
mkdir "$tmp/wine-fonts"
cp /usr/share/wine/fonts/ms_sans_serif.ttf "$tmp/wine-fonts/" 2>/dev/null
mkfifo "$tmp/wine-fonts/tahoma.ttf"
fifo_font=(unshare --mount --propagation private sh -c 'mount --bind "$0" /usr/share/wine/fonts && exec "$@"'
           "$tmp/wine-fonts")

# A libwayland-client whose constructor never returns.
cat >"$tmp/hang.c" <<'C'
#include <unistd.h>
__attribute__((constructor)) static void hang(void) { for (;;) pause(); }
C
mkdir "$tmp/hanging-wayland"
cc -shared -fPIC -o "$tmp/hanging-wayland/libwayland-client.so.0" "$tmp/hang.c"

# The program as another user (nobody may read it here) under a process limit of n.
# exec: the program keeps the pid that started() records, so that its kill reaches it.
as_nobody() { local n=$1; shift; exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    bash -c 'ulimit -u "$0" && exec "$@"' "$n" "$@"; }
chmod -R a+rX "$tmp"

# started <program> <prefix command…> -- <env assignments…>: the program in the background as $app.
started() {
    local program=$1 prefix=()
    shift
    while [ "$1" != -- ]; do prefix+=("$1"); shift; done
    shift
    ${prefix[@]+"${prefix[@]}"} env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        "$program" >"$tmp/out" 2>"$tmp/err" </dev/null &
    app=$!
}

# opens_on_x <name> <program> <prefix…> -- <env…>: a visible X window of the program's, within
# the probes' deadline.
opens_on_x() {
    local name=$1
    shift
    started "$@"
    local win=
    for _ in $(seq 150); do
        win=$(xdotool search --onlyvisible --pid "$app" --name '^Calc Velmo$' 2>/dev/null | head -n1)
        [ -n "$win" ] && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$win" ]; then echo "ok $name"
    elif kill -0 "$app" 2>/dev/null; then
        kill -9 "$app"; wait "$app" 2>/dev/null; app=; fail "$name: no window, still running"; return
    else wait "$app"; fail "$name: no window (status $?)"; cat "$tmp/err"; app=; return; fi
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=
}

# refused <name> <stderr pattern> <program> <prefix…> -- <env…>: status 1 and those French
# lines, within the probes' deadline.
refused() {
    local name=$1 err=$2
    shift 2
    started "$@"
    local got=
    for _ in $(seq 150); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then kill -9 "$app"; wait "$app" 2>/dev/null; app=; fail "$name: still running"; return; fi
    wait "$app"; got=$?; app=
    if [ "$got" -ne 1 ]; then fail "$name: status $got, not 1"; cat "$tmp/err"
    elif ! tr '\n' '\r' <"$tmp/err" | grep -qxE -- "$err"; then fail "$name: standard error differs"; cat "$tmp/err"
    else echo "ok $name"; fi
}

wayland=(WAYLAND_DISPLAY=velmo-hostile XDG_SESSION_TYPE=wayland)
number=${x#*:}; number=${number%%.*}

# Toolkit plug-ins: a Wayland session without the Wayland plug-in runs on XWayland.
opens_on_x "X11 plug-in only, Wayland session with X" "$tmp/xcb-only/CalcVelmo" -- "${wayland[@]}" DISPLAY="$x"
opens_on_x "X11 plug-in only, wayland;xcb asked" "$tmp/xcb-only/CalcVelmo" -- "${wayland[@]}" DISPLAY="$x" \
    "QT_QPA_PLATFORM=wayland;xcb"
refused "X11 plug-in only, Wayland session without X" "$no_wayland_plugin$no_display" \
    "$tmp/xcb-only/CalcVelmo" -- "${wayland[@]}" DISPLAY=
refused "no plug-in, Wayland session with X" "$no_wayland_plugin$no_display" \
    "$tmp/none/CalcVelmo" -- "${wayland[@]}" DISPLAY="$x"
refused "no plug-in, Wayland session without X" "$no_wayland_plugin$no_display" \
    "$tmp/none/CalcVelmo" -- "${wayland[@]}" DISPLAY=
refused "no plug-in, X session" "Calc Velmo : le module d'affichage « xcb » de Qt n'est pas installé\\.$cr$no_display" \
    "$tmp/none/CalcVelmo" -- DISPLAY="$x"

# X displays: a screen the server lacks, a negative screen, a server that speaks no X11.
refused "screen the server lacks" "$no_display" "$bin/CalcVelmo" -- DISPLAY=":$number.1"
refused "negative screen" "$no_display" "$bin/CalcVelmo" -- DISPLAY=":$number.-1"
refused "X server that sends noise" "$no_display" "$bin/CalcVelmo" -- DISPLAY="$garbage_display"
opens_on_x "screen 0 named" "$bin/CalcVelmo" -- DISPLAY=":$number.0"

# A FIFO where Tahoma should be: the start does not wait for a writer.
opens_on_x "FIFO in place of Tahoma" "$bin/CalcVelmo" "${fifo_font[@]}" -- DISPLAY="$x"

# Limits: too few descriptors (hard limit), too few processes for the toolkit's threads.
refused "16 descriptors" "Calc Velmo : trop peu de fichiers peuvent être ouverts \\(limite 16, il en faut [0-9]+\\) ; augmentez la limite \\(ulimit -n\\)\\.$cr" \
    "$bin/CalcVelmo" sh -c 'ulimit -n 16 && exec "$@"' sh -- DISPLAY="$x"
opens_on_x "16 descriptors as the soft limit only" "$bin/CalcVelmo" sh -c 'ulimit -Sn 16 && exec "$@"' sh -- DISPLAY="$x"
threads="Calc Velmo : impossible de démarrer les [0-9]+ fils d'exécution dont l'affichage a besoin \\(limite du nombre de processus atteinte, voir ulimit -u\\)\\.$cr"
# The leak checker of the sanitizer build needs a thread of its own at exit, which the limit forbids.
for n in 1 2 4; do
    refused "process limit $n" "$threads" "$bin/CalcVelmo" as_nobody "$n" -- DISPLAY="$x" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
done
opens_on_x "process limit 64" "$bin/CalcVelmo" as_nobody 64 -- DISPLAY="$x" XDG_RUNTIME_DIR= \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The display goes while the calculator runs: the toolkit ends it with status 1, in French.
# gone <name> <stderr pattern> <display's pid> <env…>: once the program is connected, the
# display is killed.
gone() {
    local name=$1 err=$2 server=$3
    shift 3
    started "$bin/CalcVelmo" -- "$@"
    # Connected once the toolkit's event thread runs: it starts on the open connection (a
    # Wayland window is not seen from X).
    for _ in $(seq 150); do
        grep -qx 'QXcbEventQueue\|WaylandEventThr' /proc/"$app"/task/*/comm 2>/dev/null && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server"
    for _ in $(seq 150); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then kill -9 "$app"; wait "$app" 2>/dev/null; app=; fail "$name: still running"; return; fi
    wait "$app"; local got=$?; app=
    if [ "$got" -ne 1 ]; then fail "$name: status $got, not 1"; cat "$tmp/err"
    elif ! tr '\n' '\r' <"$tmp/err" | grep -qE -- "$err"; then fail "$name: standard error differs"; cat "$tmp/err"
    else echo "ok $name"; fi
}
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$tmp/second-x" >/dev/null 2>&1 & second_x=$!
for _ in $(seq 100); do [ -s "$tmp/second-x" ] && break; sleep 0.1; done
gone "X server gone while running" \
    "Calc Velmo : la connexion au serveur X est rompue \\(serveur arrêté \\?\\) ; la calculette se ferme\\.$cr" \
    "$second_x" DISPLAY=":$(cat "$tmp/second-x")"
weston --backend=headless-backend.so --use-pixman --socket=velmo-gone --width=800 --height=600 \
    >/dev/null 2>&1 & second_weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/velmo-gone" ] && break; sleep 0.1; done
gone "compositor gone while running" \
    "Calc Velmo : la connexion au compositeur Wayland est rompue \\(compositeur arrêté \\?\\) ; la calculette se ferme\\.$cr" \
    "$second_weston" WAYLAND_DISPLAY=velmo-gone DISPLAY=

# A libwayland-client that hangs in its constructor: the Wayland probe's deadline covers it,
# and the X server after it in the list is taken.
opens_on_x "hanging libwayland-client" "$bin/CalcVelmo" -- "${wayland[@]}" DISPLAY="$x" \
    LD_LIBRARY_PATH="$tmp/hanging-wayland"

# The program killed while that probe hangs: the probe's process goes with it.
hanging() { grep -lsz "^LD_LIBRARY_PATH=$tmp/hanging-wayland\$" /proc/[0-9]*/environ | cut -d/ -f3; }
started "$bin/CalcVelmo" -- "${wayland[@]}" DISPLAY="$x" LD_LIBRARY_PATH="$tmp/hanging-wayland"
for _ in $(seq 100); do [ -n "$(pgrep -P "$app")" ] && break; sleep 0.05; done
[ -n "$(pgrep -P "$app")" ] || fail "killed mid-probe: no probe was seen"
kill -9 "$app"; wait "$app" 2>/dev/null; app=
for _ in $(seq 100); do [ -z "$(hanging)" ] && break; sleep 0.05; done
if [ -z "$(hanging)" ]; then echo "ok killed mid-probe: no probe left"
else fail "killed mid-probe: the probe outlives the program ($(hanging | tr '\n' ' '))"; kill -9 $(hanging); fi
exit $failed

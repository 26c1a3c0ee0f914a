# SPDX-License-Identifier: MIT
# Sourced by the test scripts: waiting for a condition, never for a time.
#
# wait_for WHAT DEADLINE COMMAND [ARG…]
#   Runs COMMAND every 0.1 s until it succeeds, for at most DEADLINE seconds, and prints the
#   standard output of its successful run. When the deadline passes it says on standard error
#   what was awaited and what the last run printed, and returns 1.
#   WHAT is a phrase for the message ("the help viewer's window"). Deadlines are generous: a
#   busy machine with two cores and the sanitizers may be ten times slower than a workstation.
#   $VELMO_WAIT_FACTOR (a whole number, 1 unless set) stretches every deadline.

# The time in microseconds (bash 5's clock, no process per call).
wait_now() { local t=${EPOCHREALTIME/[.,]/}; echo "$((10#$t))"; }

wait_for() {
    local what=$1 deadline=$2
    shift 2
    local end out err status
    end=$(( $(wait_now) + deadline * ${VELMO_WAIT_FACTOR:-1} * 1000000 ))
    err=$(mktemp)
    while :; do
        status=0
        out=$("$@" 2>"$err") || status=$?
        if [ "$status" -eq 0 ]; then
            rm -f "$err"
            [ -z "$out" ] || printf '%s\n' "$out"
            return 0
        fi
        [ "$(wait_now)" -lt "$end" ] || break
        sleep 0.1
    done
    {
        echo "waited ${deadline} s for $what; last seen (status $status):"
        printf '%s\n' "${out:0:2000}" | sed 's/^/  | /'
        [ ! -s "$err" ] || head -c 2000 "$err" | sed 's/^/  ! /'
    } >&2
    rm -f "$err"
    return 1
}

# running PID: whether the process runs (an ended one may wait as a zombie for its parent).
running() { grep -q '^State:[[:space:]]*[^Z]' "/proc/$1/status" 2>/dev/null; }

# ended PID: the opposite, for wait_for ("the program's exit").
ended() { ! running "$1" || { echo "process $1 still runs"; return 1; }; }

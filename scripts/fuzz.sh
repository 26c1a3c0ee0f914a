#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ (or $VELMO_FUZZ_BUILD_DIR)
# and runs each for a bounded time, all at once: bash scripts/fuzz.sh [seconds-per-target] (default 60).
# Exits non-zero when a target finds a crash, a sanitizer report or a broken invariant;
# the input that did it is kept in <build>/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${VELMO_FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/install-deps.sh
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel 8
build=$(cd "$build" && pwd)

# target and the largest input it is given (a help file needs room).
targets=(conversion:8192 calculette:4096 outline:16384 chm:65536 jpeg:16384)

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  maxlen=${entry##*:}
  # New inputs go to the build folder; the committed seeds are only read.
  mkdir -p "$build/corpus/$name"
  QT_QPA_PLATFORM=offscreen TMPDIR="$build" \
    "$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
      "$build/corpus/$name" "fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done

status=0
printf '%-12s %-8s %12s %8s %8s\n' target result executions cov ft
for i in "${!targets[@]}"; do
  name=${targets[$i]%%:*}
  log="$build/logs/$name.log"
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  printf '%-12s %-8s %12s %8s %8s\n' "$name" "$result" "${runs:-?}" "${cov:-?}" "${ft:-?}"
done
if [ $status -ne 0 ]; then
  for i in "${!targets[@]}"; do
    name=${targets[$i]%%:*}
    if grep -qE 'ERROR|invariant broken|deadly signal' "$build/logs/$name.log"; then
      echo "--- $name: $build/logs/$name.log"
      grep -E 'ERROR|invariant broken|SUMMARY|Test unit written' "$build/logs/$name.log" | head -5
    fi
  done
fi
exit $status

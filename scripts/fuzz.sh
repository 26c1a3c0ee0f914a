#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer) into build-fuzz/ (or $VELMO_FUZZ_BUILD_DIR)
# and runs each for a bounded time, all at once: bash scripts/fuzz.sh [seconds-per-target] (default 60).
# Exits non-zero when a target finds a crash, a sanitizer report or a broken invariant;
# the input that did it is kept in <build>/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${VELMO_FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/install-deps.sh
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target velmo_fuzz --parallel 8
build=$(cd "$build" && pwd)

# target and the largest input it is given (a help file needs room: 16 MiB
# holds a chain of 500 000 directory blocks).
targets=(conversion:8192 calculette:4096 outline:16384 chm:16777216 jpeg:16384 picturebundle:4096)
# The chm target's mutator lays out directories as large as it is allowed at
# once, rather than after the usual slow growth of the input length.
declare -A options=([chm]="-len_control=0")

# Each target runs in libFuzzer's fork mode, which goes on after a finding and
# keeps every input that crashed, leaked, ran out of memory or timed out.
rm -rf "$build/artifacts"
mkdir -p "$build/logs"
pids=()
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  maxlen=${entry##*:}
  # New inputs go to the build folder; the committed seeds are only read.
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  QT_QPA_PLATFORM=offscreen TMPDIR="$build" \
    "$build/bin/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
      -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 ${options[$name]:-} \
      -artifact_prefix="$build/artifacts/$name/" \
      "$build/corpus/$name" "fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done

status=0
printf '%-12s %-8s %12s %8s %8s %s\n' target result executions cov ft findings
for i in "${!targets[@]}"; do
  name=${targets[$i]%%:*}
  log="$build/logs/$name.log"
  code=0
  wait "${pids[$i]}" || code=$?
  findings=$(find "$build/artifacts/$name" -type f | wc -l)
  if [ "$code" -eq 0 ] && [ "$findings" -eq 0 ]; then result=ok; else result=FAILED; status=1; fi
  # The last progress line: "#<executions>: cov: <n> ft: <n> ...".
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  cov=$(grep -oE 'cov: [0-9]+' <<<"$last" | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' <<<"$last" | cut -d' ' -f2)
  printf '%-12s %-8s %12s %8s %8s %s\n' "$name" "$result" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$findings"
done
if [ $status -ne 0 ]; then
  for i in "${!targets[@]}"; do
    name=${targets[$i]%%:*}
    for artifact in "$build/artifacts/$name"/*; do
      [ -e "$artifact" ] && echo "$name found $(basename "$artifact"); to see it: $build/bin/fuzz_$name $artifact"
    done
  done
fi
# The help files that crashed readers left behind.
rm -f "$build"/velmo-fuzz-chm-*.chm
exit $status

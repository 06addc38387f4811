#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# through CMake (-DORVANTA_FUZZ=ON) in build-fuzz/ and runs each for a while on its seed corpus.
# Usage: fuzz/run.sh [seconds per target] [targets...]
# With 0 seconds each target reads every seed once and stops (what CI runs).
# Findings are written to build-fuzz/<target>-findings/; the corpus grows in build-fuzz/corpus/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"; shift || true
targets=("${@:-bmp jpeg ini ico lang orv reg}")
read -r -a targets <<<"${targets[*]}"
out="$here/build-fuzz"
if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed: scripts/install-deps.sh installs it" >&2
  exit 1
fi
cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANTA_FUZZ=ON -DORVANTA_TESTS=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target fuzz_targets
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
status=0
for t in "${targets[@]}"; do
  bin="$out/fuzz/fuzz_$t"
  mkdir -p "$out/$t-findings"
  if [[ "$seconds" == 0 ]]; then
    echo "== fuzz_$t: every seed once"
    "$bin" -artifact_prefix="$out/$t-findings/" "$here/fuzz/corpus/$t"/* >"$out/$t-seeds.log" 2>&1 \
      || { status=1; tail -n 30 "$out/$t-seeds.log"; }
    continue
  fi
  mkdir -p "$out/corpus/$t"
  cp -n "$here/fuzz/corpus/$t/"* "$out/corpus/$t/" 2>/dev/null || true
  echo "== fuzz_$t for ${seconds}s"
  "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/$t-findings/" "$out/corpus/$t" 2>&1 \
      | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' || true
done
exit "$status"

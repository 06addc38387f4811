#!/usr/bin/env bash
# The clock's figures, all measured in one run on this machine, next to
# `xclock -analog -update 1` measured in the same run, and written into README.md:
#   - one face composition at 100 % and 200 % zoom (bench_face, median CPU);
#   - the time from start to the first frame on screen (median of several starts);
#   - the whole cost over a while: CPU of the program plus that of its own Xvfb, and peak
#     resident memory, for the still and the animated skin, with and without the
#     information window;
#   - a skin whose face background is one 5000 x 5000 JPEG frame: how long the clock stalls
#     when it is chosen, and the peak memory (bench/big_frame.cpp).
# A bare Qt window repainted once a second (bench/qt_floor.cpp) is measured alongside: the
# floor that any Qt Widgets program starts from.
# Every cost run is repeated in rounds (ROUNDS, default 3) and the median is shown: on a
# shared machine one run can catch a neighbour's load.
# Usage: bench/figures.sh [seconds per cost run, default 60] [--no-readme]
# Builds into build-bench/ (same build type as build/, benchmarks on), or into $BENCH_BUILD.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
readme=yes
[[ "${2:-}" == --no-readme ]] && readme=no
starts=7
rounds="${ROUNDS:-3}"
build="${BENCH_BUILD:-$here/build-bench}"
[[ $build = /* ]] || build="$here/$build"
tmp="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$tmp"' EXIT

for tool in Xvfb xclock xdotool xwd xdpyinfo python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done
cmake -S "$here" -B "$build" -DORVANTA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target orvanta bench_face qt_floor big_frame >/dev/null
program="$build/orvanta"

source "$here/bench/common.sh"
peak_kb() { awk '/^VmHWM:/ {print $2}' /proc/"$1"/status; }

# Starts an Xvfb of its own; sets $xvfb (pid) and $DISPLAY.
start_xvfb() {
  exec {fd}<> <(:)
  # -noreset: a client that ends must not make the server restart under the next one
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -wr -noreset >/dev/null 2>&1 &
  xvfb=$!
  local d
  read -r -t 20 -u "$fd" d
  exec {fd}>&-
  export DISPLAY=":$d"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.05; done
  echo "Xvfb on $DISPLAY does not answer" >&2
  exit 1
}
stop_xvfb() { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; }

# A settings folder of its own: $1 = skin ("" = Default), $2 = information window shown 0/1.
settings() {
  local dir
  dir="$(mktemp -d "$tmp/settings.XXXXXX")"
  mkdir -p "$dir/home" "$dir/config/Quenlis"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n'
    [[ -n "$1" ]] && printf '"Skin"="%s"\n' "$1"
    printf '"InfoSet"=dword:%08x\n' "$2"
  } >"$dir/config/Quenlis/Orvanta.reg"
  echo "$dir"
}

# Whole cost of "$@" on a fresh Xvfb: prints "<client+Xvfb CPU s> <client peak kB> <Xvfb peak kB>".
cost() {
  start_xvfb
  "$@" >/dev/null 2>&1 &
  local client=$!
  sleep 3  # start-up is not part of the steady cost
  local c0 x0 c1 x1
  c0=$(cpu_ns "$client"); x0=$(cpu_ns "$xvfb")
  sleep "$seconds"
  c1=$(cpu_ns "$client"); x1=$(cpu_ns "$xvfb")
  local pc px
  pc=$(peak_kb "$client"); px=$(peak_kb "$xvfb")
  kill "$client"; wait "$client" 2>/dev/null || true
  stop_xvfb
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v pc="$pc" -v px="$px" \
    'BEGIN { printf "%.3f %d %d %.3f %.3f\n", (c + x) / 1e9, pc, px, c / 1e9, x / 1e9 }'
}

orvanta() {  # $1 = settings folder, then the program's own arguments
  local dir="$1"; shift
  # exec: the measured process is the program itself, not a shell around it
  exec env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=xcb "$program" "$@"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "== face composition (bench_face)" >&2
"$build/bench/bench_face" --benchmark_filter='BM_ComposeFace' --benchmark_repetitions=9 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$tmp/face.json" 2>/dev/null
read -r face100 face200 < <(python3 - "$tmp/face.json" <<'PY'
import json, sys
runs = {r["run_name"]: r["cpu_time"] for r in json.load(open(sys.argv[1]))["benchmarks"]
        if r.get("aggregate_name") == "median"}
print(f'{runs["BM_ComposeFace/265"]:.2f} {runs["BM_ComposeFace/530"]:.2f}')
PY
)

echo "== start to first frame, $starts starts each" >&2
first=$(settings "" 1); rm -rf "$first/config/Quenlis"  # a first start: no stored settings
start_xvfb
start_orvanta=$(for _ in $(seq "$starts"); do
  rm -rf "$first/config/Quenlis"
  HOME="$first/home" XDG_CONFIG_HOME="$first/config" QT_QPA_PLATFORM=xcb \
    python3 "$here/bench/first_frame.py" Orvanta "$program"
done | median)
start_floor=$(for _ in $(seq "$starts"); do
  QT_QPA_PLATFORM=xcb python3 "$here/bench/first_frame.py" QtFloor "$build/bench/qt_floor"
done | median)
start_xclock=$(for _ in $(seq "$starts"); do
  python3 "$here/bench/first_frame.py" xclock xclock -analog -update 1
done | median)
stop_xvfb

echo "== a 5000 x 5000 JPEG frame" >&2
"$build/bench/big_frame" --write "$tmp/big" 5000
start_xvfb
read -r big_stall big_peak < <(QT_QPA_PLATFORM=xcb "$build/bench/big_frame" "$tmp/big" 5)
stop_xvfb
rm -rf "$tmp/big"

echo "== whole cost over $seconds s, $rounds rounds" >&2
declare -A runs
for round in $(seq "$rounds"); do
  runs[xclock1]+="$(cost xclock -analog -update 1)"$'\n'
  runs[still0]+="$(cost orvanta "$(settings "" 0)")"$'\n'
  runs[still1]+="$(cost orvanta "$(settings "" 1)")"$'\n'
  runs[anim0]+="$(cost orvanta "$(settings Orrery 0)")"$'\n'
  runs[anim1]+="$(cost orvanta "$(settings Orrery 1)")"$'\n'
  runs[floor]+="$(QT_QPA_PLATFORM=xcb cost "$build/bench/qt_floor")"$'\n'
  runs[xclock2]+="$(cost xclock -analog -update 1)"$'\n'
  echo "round $round done" >&2
done
# The run with the median CPU of each configuration, and the spread of all its runs.
declare -A row spread
for k in "${!runs[@]}"; do
  row[$k]=$(printf '%s' "${runs[$k]}" | sort -n | awk '{v[NR] = $0} END {print v[int((NR + 1) / 2)]}')
  spread[$k]=$(printf '%s' "${runs[$k]}" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f to %.2f", lo, hi}')
  printf '%s\n%s' "$k" "${runs[$k]}" >&2
done

cpu() { echo "${row[$1]}" | cut -d' ' -f1; }
rss() { echo "${row[$1]}" | cut -d' ' -f2; }
xclock_cpu=$(awk -v a="$(cpu xclock1)" -v b="$(cpu xclock2)" 'BEGIN { printf "%.3f", (a + b) / 2 }')
xclock_rss=$(( ($(rss xclock1) + $(rss xclock2)) / 2 ))
times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

cost_line() {  # $1 = key, $2 = label
  printf '| %s | %.2f s (%s) | %s× | %s | %s× |\n' "$2" "$(cpu "$1")" "${spread[$1]}" \
    "$(times "$(cpu "$1")" "$xclock_cpu")" "$(mb "$(rss "$1")")" "$(times "$(rss "$1")" "$xclock_rss")"
}

{
  echo "Measured by \`bench/figures.sh\` on $(date -u +%Y-%m-%d): $(nproc) cores ($(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)),"
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end, Xvfb 1024 × 768 × 24 for each program."
  echo
  echo "| Figure | Orvanta | xclock | Orvanta / xclock | bare Qt window | Orvanta / bare Qt |"
  echo "|---|---|---|---|---|---|"
  printf '| start to first frame on screen (median of %d) | %.0f ms | %.0f ms | %s× | %.0f ms | %s× |\n' "$starts" \
    "$(awk -v s="$start_orvanta" 'BEGIN { print s * 1000 }')" "$(awk -v s="$start_xclock" 'BEGIN { print s * 1000 }')" \
    "$(times "$start_orvanta" "$start_xclock")" "$(awk -v s="$start_floor" 'BEGIN { print s * 1000 }')" \
    "$(times "$start_orvanta" "$start_floor")"
  echo "| one face composition, 100 % (265 × 265), median CPU | $face100 ms | | | | |"
  echo "| one face composition, 200 % (530 × 530), median CPU | $face200 ms | | | | |"
  echo "| a skin with a 5000 × 5000 JPEG frame: the clock's stall when it is chosen (median of 5) | $big_stall ms | | | | |"
  echo "| the same: peak resident memory | $(mb "$big_peak") | | | | |"
  echo
  echo "Whole cost over $seconds s after a 3 s start (CPU of the program plus its own Xvfb; median of"
  echo "$rounds rounds, the range of all rounds in brackets) and the program's peak resident memory (VmHWM)."
  echo "xclock (\`xclock -analog -update 1\`, run first and last in each round, mean of both medians):"
  echo "$(printf '%.2f' "$xclock_cpu") s CPU, $(mb "$xclock_rss"). The bare Qt"
  echo "window: $(printf '%.2f' "$(cpu floor)") s CPU ($(times "$(cpu floor)" "$xclock_cpu")×), $(mb "$(rss floor)") ($(times "$(rss floor)" "$xclock_rss")×)."
  echo
  echo "| Orvanta | CPU | / xclock | peak memory | / xclock |"
  echo "|---|---|---|---|---|"
  cost_line still0 "still skin (Default), information window closed"
  cost_line still1 "still skin (Default), information window shown"
  cost_line anim0 "animated skin (Orrery), information window closed"
  cost_line anim1 "animated skin (Orrery), information window shown"
} >"$tmp/figures.md"

cat "$tmp/figures.md"
if [[ $readme == yes ]]; then
  write_readme_section "$here/README.md" "figures" "$tmp/figures.md"
fi

#!/usr/bin/env bash
# The live lens's figures, measured in one run and written into README.md's lens section:
#   - one face tick's reading of what lies beneath the clock (bench/lens_bench.cpp) at 265 and
#     530 pixels with one, three and ten windows beneath it, without and with xcompmgr: CPU of
#     the program and of the X server per tick;
#   - the still skin's whole cost (CPU of the program, its Xvfb and, where it runs, xcompmgr)
#     with the lens on and off, the clock standing over another program's window.
# Every cost run is repeated in rounds (ROUNDS, default 3); the median is shown.
# Usage: bench/lens_figures.sh [seconds per cost run, default 60] [--no-readme]
# Builds into build-bench/ (benchmarks on; BENCH_BUILD names another). Needs Xvfb, xcompmgr and xlogo
# (scripts/install-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
readme=yes
[[ "${2:-}" == --no-readme ]] && readme=no
rounds="${ROUNDS:-3}"
build="${BENCH_BUILD:-$here/build-bench}"  # any build folder configured with -DORVANTA_BENCH=ON
tmp="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$tmp"' EXIT

for tool in Xvfb xcompmgr xlogo xdpyinfo python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done
cmake -S "$here" -B "$build" -DORVANTA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target orvanta lens_bench >/dev/null

source "$here/bench/common.sh"

# An Xvfb of its own, and xcompmgr on it when $1 = yes; sets $xvfb, $manager and $DISPLAY.
start_display() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -wr -noreset >/dev/null 2>&1 &
  xvfb=$!
  local d
  read -r -t 20 -u "$fd" d
  exec {fd}>&-
  export DISPLAY=":$d"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  manager=""
  if [[ $1 == yes ]]; then
    xcompmgr >/dev/null 2>&1 &
    manager=$!
    sleep 0.5
  fi
}
stop_display() {
  [[ -n $manager ]] && { kill "$manager"; wait "$manager" 2>/dev/null || true; }
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
}

# A program folder whose Default skin turns the lens on ($1 = 1) or off ($1 = 0).
program_folder() {
  local dir="$tmp/program-$1"
  mkdir -p "$dir"
  cp "$build/orvanta" "$dir/"
  cp -r "$here/assets/." "$dir/"
  printf '[Transparency]\nValue=0\nAutoValue=1\nMagnifyer=%d\n' "$1" >"$dir/Defs.ini"
  echo "$dir"
}

# Whole cost of the still clock over another window: "<CPU s> <program s> <server s> <xcompmgr s>".
cost() {  # $1 = program folder, $2 = xcompmgr yes/no
  start_display "$2"
  local home="$tmp/home.$RANDOM"
  mkdir -p "$home/config/Quenlis"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"InfoSet"=dword:00000000\n"Main25"=dword:00000000\n"Left"=dword:0000012c\n"Top"=dword:000000c8\n' \
    >"$home/config/Quenlis/Orvanta.reg"
  xlogo -bg '#3060a0' -fg '#e0c040' -geometry 500x500+200+100 >/dev/null 2>&1 &
  local beneath=$!
  sleep 0.5
  HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=xcb "$1/orvanta" >/dev/null 2>&1 &
  local client=$!
  sleep 3
  local c0 x0 m0=0 c1 x1 m1=0
  c0=$(cpu_ns "$client"); x0=$(cpu_ns "$xvfb"); [[ -n $manager ]] && m0=$(cpu_ns "$manager")
  sleep "$seconds"
  c1=$(cpu_ns "$client"); x1=$(cpu_ns "$xvfb"); [[ -n $manager ]] && m1=$(cpu_ns "$manager")
  kill "$client" "$beneath"; wait "$client" "$beneath" 2>/dev/null || true
  stop_display
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v m=$((m1 - m0)) \
    'BEGIN { printf "%.3f %.3f %.3f %.3f\n", (c + x + m) / 1e9, c / 1e9, x / 1e9, m / 1e9 }'
}

median() { sort -n | awk '{v[NR] = $0} END {print v[int((NR + 1) / 2)]}'; }

echo "== one tick's reading (lens_bench)" >&2
for compositing in no yes; do
  start_display "$compositing"
  ORVANTA_XSERVER_PID=$xvfb QT_QPA_PLATFORM=xcb "$build/bench/lens_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$tmp/lens-$compositing.json" 2>/dev/null
  stop_display
done

echo "== whole cost over $seconds s, $rounds rounds" >&2
on=$(program_folder 1)
off=$(program_folder 0)
declare -A runs
for round in $(seq "$rounds"); do
  for compositing in no yes; do
    runs[off-$compositing]+="$(cost "$off" "$compositing")"$'\n'
    runs[on-$compositing]+="$(cost "$on" "$compositing")"$'\n'
  done
  echo "round $round done" >&2
done
for k in "${!runs[@]}"; do printf '%s\n%s' "$k" "${runs[$k]}" >&2; done
row() { printf '%s' "${runs[$1]}" | median; }

python3 - "$tmp" "$seconds" "$rounds" "$(row off-no)" "$(row on-no)" "$(row off-yes)" "$(row on-yes)" \
  "$(nproc)" "$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)" "$(cut -d' ' -f1-3 /proc/loadavg)" \
  >"$tmp/lens.md" <<'PY'
import json, sys, datetime
tmp, seconds, rounds = sys.argv[1], sys.argv[2], sys.argv[3]
off_no, on_no, off_yes, on_yes = (list(map(float, a.split())) for a in sys.argv[4:8])
cores, cpu, load = sys.argv[8:11]
ticks, first = {}, {}
for compositing in ("no", "yes"):
    for r in json.load(open(f"{tmp}/lens-{compositing}.json"))["benchmarks"]:
        if r.get("aggregate_name") != "median":
            continue
        if r["run_name"].startswith("BM_LensFirstUse"):
            first[compositing] = (r["cpu_time"], r["real_time"])
            continue
        name = r["run_name"].split("/")
        size, windows = int(name[1].split(":")[1]), int(name[2].split(":")[1])
        ticks[(compositing, size, windows)] = (r["cpu_time"], r.get("server_ms", 0.0), r["real_time"])
print(f"Measured by `bench/lens_figures.sh` on {datetime.date.today()}: {cores} cores ({cpu}),")
print(f"load average {load} at the end, Xvfb 1024 × 768 × 24.")
print()
print("One face tick's reading of what lies beneath the clock when something beneath it changed")
print("(median of 5 runs; CPU of the program and of the X server per tick, and the time the tick")
print("waits for it). A tick over an unchanged desktop asks the server for nothing:")
print()
print("| clock | windows beneath | plain X11: program + server (wall) | with xcompmgr: program + server (wall) |")
print("|---|---|---|---|")
for size in (265, 530):
    for windows in (1, 3, 10):
        cells = []
        for compositing in ("no", "yes"):
            cpu_ms, server_ms, wall_ms = ticks[(compositing, size, windows)]
            cells.append(f"{cpu_ms:.2f} + {server_ms:.2f} ms ({wall_ms:.2f} ms)")
        print(f"| {size} px | {windows} | {cells[0]} | {cells[1]} |")
print()
print("The lens's first use, on the start path of a clock with the lens on (the Composite set-up")
print("before the window shows and the first reading, 265 px, one window beneath): "
      f"{first['no'][0]:.2f} ms CPU, {first['no'][1]:.2f} ms in all; with xcompmgr "
      f"{first['yes'][0]:.2f} ms CPU, {first['yes'][1]:.2f} ms.")
print()
print(f"Whole cost of the still skin (Default) over {seconds} s, standing over another program's")
print(f"window (CPU of the program, its Xvfb and xcompmgr where it runs; median of {rounds} rounds):")
print()
print("| | lens off | lens on | on / off |")
print("|---|---|---|---|")
for label, off, on in (("plain X11", off_no, on_no), ("with xcompmgr", off_yes, on_yes)):
    print(f"| {label} | {off[0]:.2f} s | {on[0]:.2f} s | {on[0] / off[0]:.2f} |")
PY

cat "$tmp/lens.md"
if [[ $readme == yes ]]; then
  write_readme_section "$here/README.md" "lens figures" "$tmp/lens.md"
fi

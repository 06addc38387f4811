#!/usr/bin/env bash
# The clock's figures, all measured in one run on this machine, next to
# `xclock -analog -update 1` measured in the same run, and written into README.md:
#   - one face composition at 100 % and 200 % zoom (bench_face, median CPU);
#   - the time from start to the first frame on screen (median of several starts);
#   - the whole cost over a while: CPU of the program plus that of its own Xvfb, the wake-ups
#     of all its threads a second, and peak resident memory, for the still and the animated
#     skin, with and without the information window, the still skin at zoom 200 %, and the
#     still skin under a compositing manager (its window then has an alpha channel; the
#     manager's CPU is counted in);
#   - a skin whose face background is one 5000 x 5000 JPEG frame: how long the clock stalls
#     when it is chosen, and the peak memory (bench/big_frame.cpp).
# Measured alongside: a bare Qt window repainted once a second (bench/qt_floor.cpp), the floor
# that any Qt Widgets program starts from, and conky drawing an analogue clock with its cairo
# binding once a second, a light clock of another kind.
# Every cost run is repeated in rounds (ROUNDS, default 3) and the median is shown: on a
# shared machine one run can catch a neighbour's load.
# Usage: [ROUNDS=3] [SETTLE=63] bench/figures.sh [seconds per cost run, default 60] [--no-readme]
# Builds into build-bench/ (same build type as build/, benchmarks on), or into $BENCH_BUILD.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
readme=yes
[[ "${2:-}" == --no-readme ]] && readme=no
starts=7
rounds="${ROUNDS:-3}"
# The steady cost is measured once the program has settled: the clock keeps the pixels of
# each place its hands stood in, and the second hand has stood in all of them after a minute.
settle="${SETTLE:-63}"
build="${BENCH_BUILD:-$here/build-bench}"
[[ $build = /* ]] || build="$here/$build"
tmp="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$tmp"' EXIT

for tool in Xvfb xclock xdotool xwd xdpyinfo xwininfo conky python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done
# The compositing manager: xcompmgr, else picom (both draw with XRender, which Xvfb has).
if command -v xcompmgr >/dev/null; then
  compositor=(xcompmgr)
elif command -v picom >/dev/null; then
  compositor=(picom --backend xrender)
else
  echo "xcompmgr is missing: scripts/install-deps.sh" >&2; exit 1
fi
# The peer clock draws through conky's Lua binding of cairo, which conky-std lacks.
grep -qx '  \* Cairo' <<<"$(conky -v 2>&1)" ||
  { echo "this conky has no cairo binding (conky-all has): scripts/install-deps.sh" >&2; exit 1; }
cmake -S "$here" -B "$build" -DORVANTA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target orvanta bench_face qt_floor big_frame >/dev/null
program="$build/orvanta"
source "$here/bench/common.sh"
peak_kb() { awk '/^VmHWM:/ {print $2}' /proc/"$1"/status; }
die() { echo "$*" >&2; exit 1; }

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
  die "Xvfb on $DISPLAY does not answer"
}
stop_xvfb() { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; }

# Starts the compositing manager on $DISPLAY and waits until it owns the screen's
# _NET_WM_CM_S0 selection: a clock started before would not ask for an alpha channel.
# Sets $manager (pid).
start_compositor() {
  "${compositor[@]}" >/dev/null 2>&1 &
  manager=$!
  python3 - "$manager" <<'PY' || die "${compositor[0]} did not take the screen"
import ctypes, os, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
selection = x.XInternAtom(display, b"_NET_WM_CM_S0", 0)
deadline = time.monotonic() + 10
while not x.XGetSelectionOwner(display, selection):
    if time.monotonic() > deadline or not os.path.exists(f"/proc/{sys.argv[1]}"):
        sys.exit(1)
    time.sleep(0.02)
PY
}

# The first shown window named exactly $1, as "<width> <depth>".
window_shape() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [[ -n $id ]] || { echo "none none"; return; }
  xwininfo -id "$id" | awk '/^  Width:/ {w = $2} /^  Depth:/ {d = $2} END {print w, d}'
}
# Checks that a run measures what its row says, once its start is over: $1 = window name,
# $2 = width wanted or "any", $3 = depth wanted or "any".
expect_window() {
  local width depth
  read -r width depth < <(window_shape "$1")
  [[ $width != none ]] || die "no window named $1 is shown"
  [[ $2 == any || $width == "$2" ]] || die "the window $1 is $width pixels wide, not $2"
  [[ $3 == any || $depth == "$3" ]] || die "the window $1 has depth $depth, not $3"
}

# A settings folder of its own: $1 = skin ("" = Default), $2 = information window shown 0/1,
# $3 = the Zoom submenu's entry (0..4 = 50, 75, 100, 150, 200 %), default 100 %.
settings() {
  local dir
  dir="$(mktemp -d "$tmp/settings.XXXXXX")"
  mkdir -p "$dir/home" "$dir/config/Quenlis"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n'
    [[ -n "$1" ]] && printf '"Skin"="%s"\n' "$1"
    printf '"InfoSet"=dword:%08x\n' "$2"
    printf '"Zoom"=dword:%08x\n' "${3:-2}"
  } >"$dir/config/Quenlis/Orvanta.reg"
  echo "$dir"
}

# Whole cost of a program on a fresh Xvfb over $seconds after a $settle s start. Options before the
# command: --composite starts the compositing manager first and counts its CPU in;
# --expect NAME WIDTH DEPTH checks the program's window (expect_window) once started.
# Prints "<CPU s: program + Xvfb + manager> <program peak kB> <Xvfb peak kB> <wake-ups a second>
# <program s> <Xvfb s> <manager s>"; the wake-ups are those of every thread of the program.
cost() {
  local composite=no expect=()
  while [[ $1 == --* ]]; do
    case $1 in
      --composite) composite=yes; shift ;;
      --expect) expect=("$2" "$3" "$4"); shift 4 ;;
      *) die "cost: unknown option $1" ;;
    esac
  done
  # cost runs in a subshell of its own: whatever ends it takes its servers and program along
  trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
  start_xvfb
  manager=""
  [[ $composite == yes ]] && start_compositor
  "$@" >/dev/null 2>&1 &
  local client=$!
  sleep "$settle"  # start-up and the first minute are not part of the steady cost
  ((${#expect[@]})) && expect_window "${expect[@]}"
  local t0 c0 x0 m0=0 w0 t1 c1 x1 m1=0 w1
  t0=$EPOCHREALTIME; w0=$(thread_wakeups "$client")
  c0=$(cpu_ns "$client"); x0=$(cpu_ns "$xvfb"); [[ -n $manager ]] && m0=$(cpu_ns "$manager")
  sleep "$seconds"
  kill -0 "$client" 2>/dev/null || die "$1 ended during its run"
  t1=$EPOCHREALTIME; w1=$(thread_wakeups "$client")
  c1=$(cpu_ns "$client"); x1=$(cpu_ns "$xvfb"); [[ -n $manager ]] && m1=$(cpu_ns "$manager")
  local pc px
  pc=$(peak_kb "$client"); px=$(peak_kb "$xvfb")
  kill "$client"; wait "$client" 2>/dev/null || true
  [[ -n $manager ]] && { kill "$manager"; wait "$manager" 2>/dev/null || true; }
  stop_xvfb
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v m=$((m1 - m0)) -v pc="$pc" -v px="$px" \
    -v w="$(wakeups_between "$w0" "$w1")" -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
    'BEGIN { printf "%.3f %d %d %.2f %.3f %.3f %.3f\n", (c + x + m) / 1e9, pc, px, w / t, c / 1e9, x / 1e9, m / 1e9 }'
}

orvanta() {  # $1 = settings folder, then the program's own arguments
  local dir="$1"; shift
  # exec: the measured process is the program itself, not a shell around it
  exec env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=xcb "$program" "$@"
}

# conky as a peer clock: a 265 x 265 window with an analogue face (disc, hour marks, three
# hands) drawn through its cairo binding at every update, once a second, and no other text.
# Writes its configuration into $1 and prints the file's path.
peer_config() {
  mkdir -p "$1"
  cat >"$1/clock.lua" <<'LUA'
require 'cairo'
pcall(require, 'cairo_xlib')  -- the xlib surface is a module of its own in some builds

function conky_clock()
  if conky_window == nil then return end
  local w, h = conky_window.width, conky_window.height
  local surface = cairo_xlib_surface_create(conky_window.display, conky_window.drawable,
                                            conky_window.visual, w, h)
  local cr = cairo_create(surface)
  local cx, cy, r = w / 2, h / 2, math.min(w, h) / 2 - 2
  cairo_set_source_rgb(cr, 0.08, 0.12, 0.35)
  cairo_arc(cr, cx, cy, r, 0, 2 * math.pi)
  cairo_fill(cr)
  cairo_set_source_rgb(cr, 1, 1, 1)
  cairo_set_line_width(cr, 3)
  for i = 0, 11 do
    local a = i * math.pi / 6
    cairo_move_to(cr, cx + 0.85 * r * math.sin(a), cy - 0.85 * r * math.cos(a))
    cairo_line_to(cr, cx + 0.95 * r * math.sin(a), cy - 0.95 * r * math.cos(a))
  end
  cairo_stroke(cr)
  local t = os.date('*t')
  local function hand(turn, length, width)
    local a = turn * 2 * math.pi
    cairo_set_line_width(cr, width)
    cairo_move_to(cr, cx, cy)
    cairo_line_to(cr, cx + length * r * math.sin(a), cy - length * r * math.cos(a))
    cairo_stroke(cr)
  end
  hand((t.hour % 12 + t.min / 60) / 12, 0.5, 6)
  hand((t.min + t.sec / 60) / 60, 0.75, 4)
  cairo_set_source_rgb(cr, 0.9, 0.1, 0.1)
  hand(t.sec / 60, 0.85, 2)
  cairo_destroy(cr)
  cairo_surface_destroy(surface)
end
LUA
  cat >"$1/conky.conf" <<CONF
conky.config = {
  out_to_x = true, out_to_console = false, background = false,
  own_window = true, own_window_type = 'normal', own_window_title = 'ConkyClock',
  own_window_hints = 'undecorated', double_buffer = true,
  minimum_width = 265, minimum_height = 265, maximum_width = 265,
  border_inner_margin = 0, border_outer_margin = 0, border_width = 0,
  alignment = 'top_left', gap_x = 0, gap_y = 0, font = 'fixed',
  update_interval = 1, total_run_times = 0,
  lua_load = '$1/clock.lua', lua_draw_hook_pre = 'clock',
}
conky.text = [[ ]]
CONF
  echo "$1/conky.conf"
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
peer=$(peer_config "$tmp/peer")
peer_name="conky $(conky -v 2>&1 | awk 'NR == 1 {print $2}')"
compositor_name=${compositor[0]}
# The Default skin's window is as wide as its mask (the BMP's width, at byte 18).
width100=$(od -An -t d4 -j 18 -N 4 "$build/Mask.bmp" | tr -d ' ')
declare -A runs
for round in $(seq "$rounds"); do
  runs[xclock1]+="$(cost xclock -analog -update 1)"$'\n'
  runs[still0]+="$(cost --expect Orvanta "$width100" 24 orvanta "$(settings "" 0)")"$'\n'
  runs[still1]+="$(cost orvanta "$(settings "" 1)")"$'\n'
  runs[peer]+="$(cost --expect ConkyClock 265 any conky -c "$peer")"$'\n'
  runs[anim0]+="$(cost orvanta "$(settings Orrery 0)")"$'\n'
  runs[anim1]+="$(cost orvanta "$(settings Orrery 1)")"$'\n'
  runs[zoom200]+="$(cost --expect Orvanta $((2 * width100)) 24 orvanta "$(settings "" 0 4)")"$'\n'
  runs[composite]+="$(cost --composite --expect Orvanta "$width100" 32 orvanta "$(settings "" 0)")"$'\n'
  runs[floor]+="$(QT_QPA_PLATFORM=xcb cost "$build/bench/qt_floor")"$'\n'
  runs[xclock2]+="$(cost xclock -analog -update 1)"$'\n'
  echo "round $round done" >&2
done
# The run with the median CPU of each configuration, and the spread of all its runs.
echo "CPU s, peak kB, Xvfb peak kB, wake-ups a second, program s, Xvfb s, manager s:" >&2
declare -A row
for k in "${!runs[@]}"; do
  row[$k]=$(printf '%s' "${runs[$k]}" | sort -n | awk '{v[NR] = $0} END {print v[int((NR + 1) / 2)]}')
  printf '%s\n%s' "$k" "${runs[$k]}" >&2
done
runs[xclock]="${runs[xclock1]}${runs[xclock2]}"
field() { echo "${row[$1]}" | cut -d' ' -f"$2"; }  # $1 = key, $2 = field of cost's line
spread() {  # "lo to hi" of field $2 over all runs of $1, printed with format $3 after times $4
  printf '%s' "${runs[$1]}" | awk -v f="$2" -v fmt="$3" -v k="${4:-1}" \
    'NR == 1 || $f < lo {lo = $f} NR == 1 || $f > hi {hi = $f} END {printf fmt " to " fmt, lo * k, hi * k}'
}
cpu() { field "$1" 1; }
rss() { field "$1" 2; }
wake() { field "$1" 4; }
# xclock runs first and last in each round: the mean of both medians.
mean2() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (a + b) / 2 }'; }
row[xclock]="$(mean2 "$(cpu xclock1)" "$(cpu xclock2)") $(mean2 "$(rss xclock1)" "$(rss xclock2)") 0 $(mean2 "$(wake xclock1)" "$(wake xclock2)")"
times() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.0f ms", s * 1000 }'; }

cost_line() {  # $1 = key, $2 = label
  printf '| %s | %s (%s) | %s× | %s (%s) | %s | %s× |\n' "$2" \
    "$(ms "$(cpu "$1")")" "$(spread "$1" 1 %.0f 1000)" "$(times "$(cpu "$1")" "$(cpu xclock)")" \
    "$(awk -v w="$(wake "$1")" 'BEGIN { printf "%.1f", w }')" "$(spread "$1" 4 %.1f)" \
    "$(mb "$(rss "$1")")" "$(times "$(rss "$1")" "$(rss xclock)")"
}
ratio_line() {  # $1 = label, $2 = key, $3 = key of the same without what is measured
  printf '| %s | %s× | %s× | %s× |\n' "$1" "$(times "$(cpu "$2")" "$(cpu "$3")")" \
    "$(times "$(wake "$2")" "$(wake "$3")")" "$(times "$(rss "$2")" "$(rss "$3")")"
}

{
  echo "Measured by \`bench/figures.sh\` on $(date -u +%Y-%m-%d): $(nproc) cores ($(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)),"
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end, Xvfb 1024 × 768 × 24 for each program."
  echo
  echo "| Figure | Orvanta | xclock | Orvanta / xclock | bare Qt window | Orvanta / bare Qt |"
  echo "|---|---|---|---|---|---|"
  printf '| start to first frame on screen (median of %d) | %s | %s | %s× | %s | %s× |\n' "$starts" \
    "$(ms "$start_orvanta")" "$(ms "$start_xclock")" "$(times "$start_orvanta" "$start_xclock")" \
    "$(ms "$start_floor")" "$(times "$start_orvanta" "$start_floor")"
  echo "| one face composition, 100 % (265 × 265), median CPU | $face100 ms | | | | |"
  echo "| one face composition, 200 % (530 × 530), median CPU | $face200 ms | | | | |"
  echo "| a skin with a 5000 × 5000 JPEG frame: the clock's stall when it is chosen (median of 5) | $big_stall ms | | | | |"
  echo "| the same: peak resident memory | $(mb "$big_peak") | | | | |"
  echo
  echo "Whole cost over $seconds s after a $settle s start: CPU of the program plus its own Xvfb (median of"
  echo "$rounds round$( ((rounds == 1)) || echo s), the range of all rounds in brackets), wake-ups a second of all the program's threads"
  echo "(voluntary context switches) in the same run, and the program's peak resident memory (VmHWM)."
  echo "xclock runs first and last in each round (the mean of both medians)."
  echo
  echo "| Program | CPU | / xclock | wake-ups a second, all threads | peak memory | / xclock |"
  echo "|---|---|---|---|---|---|"
  cost_line xclock "xclock \`-analog -update 1\`"
  cost_line floor "the bare Qt window (\`bench/qt_floor\`)"
  cost_line peer "$peer_name with a cairo clock redrawn once a second"
  cost_line still0 "Orvanta, still skin (Default), information window closed"
  cost_line still1 "Orvanta, still skin (Default), information window shown"
  cost_line anim0 "Orvanta, animated skin (Orrery), information window closed"
  cost_line anim1 "Orvanta, animated skin (Orrery), information window shown"
  cost_line zoom200 "Orvanta, still skin (Default), zoom 200 %"
  cost_line composite "Orvanta, still skin (Default) under $compositor_name (ARGB window), $compositor_name's CPU counted in"
  echo
  echo "| Ratio, same run | CPU | wake-ups | peak memory |"
  echo "|---|---|---|---|"
  ratio_line "still skin, zoom 200 % / zoom 100 %" zoom200 still0
  ratio_line "still skin under $compositor_name / without" composite still0
  ratio_line "still skin / $peer_name" still0 peer
} >"$tmp/figures.md"

cat "$tmp/figures.md"
if [[ $readme == yes ]]; then
  write_readme_section "$here/README.md" "figures" "$tmp/figures.md"
fi

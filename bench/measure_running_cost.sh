#!/usr/bin/env bash
# Whole cost of the running clock: CPU seconds of the program plus its own Xvfb over 20 s on
# a still skin (one tick a second), next to `xclock -analog -update 1` on an Xvfb of its own.
# Usage: bench/measure_running_cost.sh build/orvanta [seconds] [--info-hidden]
set -euo pipefail
program=$(readlink -f "$1")
seconds=${2:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# CPU nanoseconds of every thread of a process (schedstat), finer than the 10 ms of /proc/PID/stat.
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }

# Runs "$@" on a fresh Xvfb and prints the CPU seconds of the client and of the server.
measure() {
  local fd_file="$tmp/display.$$"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -wr 3>"$fd_file" &
  local xvfb=$!
  for _ in $(seq 50); do [[ -s $fd_file ]] && break; sleep 0.1; done
  local display=":$(tr -d '\n' <"$fd_file")"
  DISPLAY=$display "$@" >/dev/null 2>&1 &
  local client=$!
  sleep 3  # start-up is not part of the steady cost
  local c0 x0 c1 x1
  c0=$(ticks "$client"); x0=$(ticks "$xvfb")
  sleep "$seconds"
  c1=$(ticks "$client"); x1=$(ticks "$xvfb")
  kill "$client" "$xvfb"; wait "$client" "$xvfb" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v s="$seconds" \
    'BEGIN { printf "client %.3f s, Xvfb %.3f s, together %.3f s CPU in %d s\n", c/1e9, x/1e9, (c+x)/1e9, s }'
}

# A program folder of its own with a 265 x 265 round mask and no frames: a still skin.
mkdir -p "$tmp/prog" "$tmp/home" "$tmp/config"
cp "$program" "$tmp/prog/orvanta"
python3 - "$tmp/prog/Mask.bmp" <<'PY'
import struct, sys
s = 265; c = s / 2; rows = bytearray(); pad = (s * 3 + 3) & ~3
for y in range(s - 1, -1, -1):
    row = bytearray()
    for x in range(s):
        v = 0 if (x + .5 - c) ** 2 + (y + .5 - c) ** 2 <= (c - 2) ** 2 else 255
        row += bytes((v, v, v))
    rows += row + b"\0" * (pad - len(row))
open(sys.argv[1], "wb").write(struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54) +
    struct.pack("<IiiHHIIiiII", 40, s, s, 1, 24, 0, len(rows), 2835, 2835, 0, 0) + rows)
PY
# With --info-hidden the stored settings keep the information window closed, so that the
# face's own cost is seen without the window's statistics and their repaints.
if [[ ${3:-} == --info-hidden ]]; then
  mkdir -p "$tmp/config/Quenlis"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"InfoSet"=dword:00000000\n' \
    >"$tmp/config/Quenlis/Orvanta.reg"
fi
echo -n "orvanta: "
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=xcb measure "$tmp/prog/orvanta"
if command -v xclock >/dev/null; then
  echo -n "xclock:  "
  measure xclock -analog -update 1
else
  echo "xclock:  not installed (package x11-apps)"
fi

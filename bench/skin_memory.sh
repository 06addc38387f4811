#!/usr/bin/env bash
# What a skin built to take memory costs the clock: its peak resident memory (VmHWM) with
# the skin's window shown and the information window open, and whether it still runs under
# an address-space limit (ulimit -v). Three skins, each in a program folder of its own:
#   Points  - 100 `points` frames that are one 4000 x 4000 JPEG (hard links of one file),
#             a 400 x 400 mask, the frames stepping every 200 ms;
#   Wide    - the same 100 frames on a 1000 x 800 face: 2.4 MB a frame, so the frame cache's
#             budget (64 MB) is reached and the rest are decoded each time they are shown;
#   Bmp     - one 8192 x 4096 24-bit BMP `mech` frame (also the time to the first frame);
#   Points again under `ulimit -v` of 1 GB: still running, still showing its window.
# Usage: bench/skin_memory.sh path/to/orvanta [seconds per run, default 20]
# SKIN_SCREENSHOTS=folder keeps a screenshot of each run taken 5 s in.
set -euo pipefail
prog="$(realpath "${1:?usage: bench/skin_memory.sh path/to/orvanta [seconds]}")"
seconds="${2:-20}"
work="$(mktemp -d)"
cleanup() {
  [[ -n "${clock:-}" ]] && kill "$clock" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb xdotool convert import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 -u "$fd" display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

# The pictures, made once: a noisy photograph-like JPEG (so that it decodes as slowly as a
# real one) and a BMP of the same kind.
convert -size 4000x4000 plasma:fractal -quality 90 "$work/big.jpg"
convert -size 8192x4096 gradient:red-blue -type TrueColor BMP3:"$work/big.bmp"
# An elliptic mask of width x height.
make_mask() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stride = (w * 3 + 3) & ~3
rows = bytearray()
for y in range(h):
    row = bytearray()
    for x in range(w):
        inside = ((x - w / 2) / (w / 2 - 2)) ** 2 + ((y - h / 2) / (h / 2 - 2)) ** 2 < 1
        row += b"\x00\x00\x00" if inside else b"\xff\xff\xff"
    rows += row + b"\x00" * (stride - len(row))
head = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
open(path, "wb").write(head + info + rows)
PY
}
make_mask "$work/mask.bmp" 400 400
make_mask "$work/wide.bmp" 1000 800

# A program folder whose skin `name` is made by `fill FOLDER`.
make_folder() {
  local name="$1" fill="$2" folder="$work/$1"
  mkdir -p "$folder/prog/Skins/$name" "$folder/config/Quenlis" "$folder/runtime"
  chmod 700 "$folder/runtime"
  cp "$prog" "$folder/prog/orvanta"
  cp "$work/${3:-mask}.bmp" "$folder/prog/Skins/$name/Mask.bmp"
  "$fill" "$folder/prog/Skins/$name"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"Skin"="%s"\n"InfoSet"=dword:00000001\n"Top"=dword:00000020\n"Left"=dword:00000020\n' \
    "$name" >"$folder/config/Quenlis/Orvanta.reg"
}
points_frames() { for i in $(seq 0 99); do ln "$work/big.jpg" "$(printf '%s/points_%04d.jpg' "$1" "$i")"; done; }
bmp_frame() { ln "$work/big.bmp" "$1/mech_0000.bmp"; }
make_folder Points points_frames
make_folder Wide points_frames wide
make_folder Bmp bmp_frame

# Runs the clock of folder $1 for $seconds; prints "<peak kB> <ms to its window> <running>
# <CPU % of one core>".
# $2: an address-space limit in kB for the clock, or empty.
run_clock() {
  local folder="$work/$1" limit="${2:-}"
  (
    [[ -n "$limit" ]] && ulimit -v "$limit"
    export HOME="$folder" XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder/runtime" \
      XDG_DATA_HOME="$folder/data" XDG_DATA_DIRS="$folder/system-data"
    exec "$folder/prog/orvanta"
  ) >"$folder/clock.log" 2>&1 &
  clock=$!
  local t0 shown="" peak=0 alive=yes
  t0=$(date +%s%N)
  for ((i = 0; i < seconds * 10; i++)); do
    sleep 0.1
    if ! kill -0 "$clock" 2>/dev/null; then alive=no; break; fi
    if [[ -z "$shown" ]] && xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1; then
      shown=$(( ($(date +%s%N) - t0) / 1000000 ))
    fi
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$clock/status" 2>/dev/null || echo "$peak")
    if ((i == 50)) && [[ -n "${SKIN_SCREENSHOTS:-}" ]]; then
      mkdir -p "$SKIN_SCREENSHOTS"
      import -window root "$SKIN_SCREENSHOTS/$1${limit:+-limited}.png"
    fi
  done
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$clock/stat" 2>/dev/null || echo 0)
  # Still there, and still its own window on the screen?
  if [[ $alive == yes ]] && ! xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1; then alive=no-window; fi
  kill "$clock" 2>/dev/null || true
  wait "$clock" 2>/dev/null || true
  clock=""
  echo "$peak ${shown:-never} $alive $((ticks * 100 / $(getconf CLK_TCK) / seconds))"
}

printf '%-44s %8s %16s %6s %s\n' "skin" "peak MB" "window after ms" "CPU %" "running at the end"
report() {
  local label="$1" peak shown alive cpu
  read -r peak shown alive cpu <<<"$2"
  printf '%-44s %8.1f %16s %6s %s\n' "$label" "$(awk -v k="$peak" 'BEGIN {print k / 1024}')" "$shown" "$cpu" "$alive"
}
report "100 points frames of one 4000x4000 JPEG" "$(run_clock Points)"
report "the same frames on a 1000x800 face" "$(run_clock Wide)"
report "one 8192x4096 BMP mech frame" "$(run_clock Bmp)"
report "100 JPEG points frames, ulimit -v 1 GB" "$(run_clock Points 1048576)"
report "8192x4096 BMP mech frame, ulimit -v 1 GB" "$(run_clock Bmp 1048576)"

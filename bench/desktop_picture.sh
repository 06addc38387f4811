#!/usr/bin/env bash
# The README's picture of a first start on a desktop: openbox with a tint2 panel when they are
# installed, the clock, its information window and the option menu open, at a fixed time.
# Writes docs/desktop.png. Usage: bench/desktop_picture.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$here/docs/desktop.png"
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/config" "$tmp/run" "$tmp/data"; chmod 700 "$tmp/run"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -br 2>/dev/null)
pids+=($!)
read -r display <&3
export DISPLAY=":$display" XDG_CONFIG_HOME="$tmp/config" HOME="$tmp" XDG_RUNTIME_DIR="$tmp/run" \
  XDG_DATA_HOME="$tmp/data" QT_QPA_PLATFORM=xcb
if command -v openbox >/dev/null; then openbox --sm-disable >/dev/null 2>&1 & pids+=($!); sleep 1; fi
xsetroot -solid '#3a6e8f' 2>/dev/null || true
# The clock to the right of where its information window opens.
mkdir -p "$tmp/config/Quenlis"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"Left"=dword:%08x\n"Top"=dword:%08x\n' 960 140 \
  > "$tmp/config/Quenlis/Orvanta.reg"
if command -v tint2 >/dev/null; then tint2 >/dev/null 2>&1 & pids+=($!); sleep 1; fi
faketime "2026-12-15 10:08:42" "$build/orvanta" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Information / Settings$' >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 2
eval "$(xdotool search --onlyvisible --name '^Orvanta$' getwindowgeometry --shell | tr '\n' ' ')"
# The option menu, opened where a user's right click would open it.
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click 3
sleep 1.5
import -window root "$out"
echo "$out"

#!/usr/bin/env bash
# Screenshots of every shipped skin at 100 % on a white desktop, for the README:
# docs/skins/<skin>.png. Usage: bench/skin_screenshots.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$here/docs/skins"
mkdir -p "$out"
skins=(Default)
for d in "$build"/Skins/*/; do skins+=("$(basename "$d")"); done
for skin in "${skins[@]}"; do
  tmp=$(mktemp -d)
  mkdir -p "$tmp/config/Quenlis" "$tmp/run"; chmod 700 "$tmp/run"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"Skin"="%s"\n"InfoSet"=dword:00000000\n"Main25"=dword:00000000\n"Left"=dword:00000014\n"Top"=dword:00000014\n"Marks"=dword:00000003\n' "$skin" \
    > "$tmp/config/Quenlis/Orvanta.reg"
  exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp -wr 2>/dev/null)
  xvfb=$!
  read -r display <&3
  env DISPLAY=":$display" XDG_CONFIG_HOME="$tmp/config" HOME="$tmp" XDG_RUNTIME_DIR="$tmp/run" \
    faketime "2026-12-15 10:08:42" "$build/orvanta" >/dev/null 2>&1 &
  clock=$!
  sleep 3
  geometry=$(DISPLAY=":$display" xdotool search --onlyvisible --name '^Orvanta$' getwindowgeometry --shell | tr '\n' ' ')
  eval "$geometry"
  DISPLAY=":$display" import -window root -crop "$((WIDTH + 20))x$((HEIGHT + 20))+$((X - 10))+$((Y - 10))" +repage "$out/$skin.png"
  kill "$clock"; wait "$clock" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
  echo "$out/$skin.png"
done

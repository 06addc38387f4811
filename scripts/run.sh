#!/usr/bin/env bash
# Installs what is missing, builds and starts the clock. Without a display it starts
# Xvfb, runs the clock for a few seconds and writes build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

if [[ -n "${DISPLAY:-}" ]]; then
  exec build/orvanta
fi

SECONDS_TO_RUN="${ORVANTA_RUN_SECONDS:-5}"
Xvfb :97 -screen 0 1024x768x24 -nolisten tcp -wr >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=:97
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
build/orvanta &
clock=$!
sleep "$SECONDS_TO_RUN"
import -window root build/screenshot.png
echo "Screenshot: build/screenshot.png"
kill "$clock" 2>/dev/null || true
wait "$clock" 2>/dev/null || true

#!/usr/bin/env bash
# Redraws the shipped skins into assets/ from tools/skingen (our own drawing code).
# The MP3 bell is encoded from the Lantern skin's WAV bell with lame when it is installed
# (apt-get install lame); the result is committed, so building never needs either.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/assets}"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/tools/skingen/skingen.cpp" -o "$build/skingen" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$build/skingen" "$out"
if command -v lame >/dev/null; then
  lame --quiet -b 64 "$out/Skins/Lantern/bell.wav" "$out/Skins/Lantern/bell.mp3"
else
  echo "lame not installed: bell.mp3 left as it was" >&2
fi

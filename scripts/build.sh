#!/usr/bin/env bash
# Configures and builds Orvanta into build/ (the program folder: build/orvanta and its skins).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build build -j"$(nproc)"

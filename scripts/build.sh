#!/usr/bin/env bash
# Configures and builds Orvanta into build/ (the program folder: build/orvanta and its skins).
# ORVANTA_WERROR=ON makes the compiler's warnings errors (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DORVANTA_WERROR="${ORVANTA_WERROR:-OFF}" "$@"
cmake --build build -j"$(nproc)"

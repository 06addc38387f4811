#!/usr/bin/env bash
# Builds the clock with AddressSanitizer (LeakSanitizer included) in build-asan/ and runs one
# simulated day of it (tests/soak/soak.cpp). Any memory error stops the run; any leak not
# listed in tests/soak/lsan.supp fails it. Usage: tests/soak/run.sh [simulated seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$here/build-asan"
cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_TESTS=OFF -DORVANTA_SOAK=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$out" -j2 --target orvanta_soak
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/tests/soak/lsan.supp:print_suppressions=1"
time "$out/tests/soak/orvanta_soak" "${1:-86400}"
echo "soak passed: no memory error, no leak"

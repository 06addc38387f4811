#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a while on its seed corpus. Usage: fuzz/run.sh [seconds per target] [targets...]
# Findings are written to build-fuzz/<target>-findings/; the corpus grows in build-fuzz/corpus/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"; shift || true
targets=("${@:-bmp jpeg ini ico lang orv reg}")
read -r -a targets <<<"${targets[*]}"
out="$here/build-fuzz"
if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed: ORVANTA_EXTRA_PACKAGES=clang scripts/install-deps.sh" >&2
  exit 1
fi
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$here/src" $(pkg-config --cflags Qt6Gui))
libs=($(pkg-config --libs Qt6Gui) -ljpeg)
# Each target links only the few source files its parser needs.
sources() {
  local p="$here/src/platform"
  case "$1" in
    bmp|jpeg|ico) echo "$p/ImageDecode.cpp $p/Bitmap24.cpp $p/FileIo.cpp" ;;
    ini) echo "$p/IniFile.cpp $p/FileIo.cpp" ;;
    lang) echo "$p/IniFile.cpp $p/FileIo.cpp $p/Logging.cpp $here/src/lang/LanguageFile.cpp $here/src/lang/LanguageKeys.cpp $here/src/options/OptionLayout.cpp" ;;
    orv) echo "$p/IniFile.cpp $p/FileIo.cpp $p/Logging.cpp $p/Clock.cpp $here/src/settings/ConfigFile.cpp" ;;
    reg) echo "$p/RegFileStore.cpp $p/RegistryStore.cpp $p/FileIo.cpp $p/Logging.cpp" ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
  esac
}
for t in "${targets[@]}"; do
  src="$(sources "$t")"
  read -r -a common <<<"$src"
  clang++ "${flags[@]}" -I"$here/fuzz" "$here/fuzz/fuzz_$t.cpp" "${common[@]}" "${libs[@]}" -o "$out/fuzz_$t"
  mkdir -p "$out/corpus/$t" "$out/$t-findings"
  cp -n "$here/fuzz/corpus/$t/"* "$out/corpus/$t/" 2>/dev/null || true
  echo "== fuzz_$t for ${seconds}s"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_$t" -max_total_time="$seconds" -max_len=65536 \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/$t-findings/" "$out/corpus/$t" 2>&1 \
      | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' || true
done

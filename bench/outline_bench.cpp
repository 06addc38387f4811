// The smooth outline is made once per skin, scale and window size (a zoom or a screen
// change): what it costs for the Default skin's masks at the sizes a zoom or a HiDPI screen
// give. Run: build/bench/outline_bench
#include <benchmark/benchmark.h>

#include "face/Outline.h"
#include "platform/ImageDecode.h"

namespace {
Bitmap24 load(const char* name) {
    Bitmap24 mask;
    ImageDecode::loadBmpFile(QStringLiteral(ORVANTA_ASSETS_DIR) + QLatin1String(name), mask);
    return mask;
}

// Arg: device pixels across the face (240 = 1x, 480 = 2x, 960 = 2x screen at 200 % zoom);
// the second: 1 = from the plain mask, 2 = from Mask@2x.
void BM_SmoothOutline(benchmark::State& state) {
    const Bitmap24 mask = load(state.range(1) == 2 ? "Mask@2x.bmp" : "Mask.bmp");
    const QSize size(int(state.range(0)), int(state.range(0)));
    const Bitmap24 oneBit = deviceMask(mask, size);
    for (auto _ : state) benchmark::DoNotOptimize(smoothOutline(mask, oneBit));
}
BENCHMARK(BM_SmoothOutline)->Args({240, 1})->Args({240, 2})->Args({480, 2})->Args({960, 2})->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

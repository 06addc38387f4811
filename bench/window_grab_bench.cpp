// What keeping the picture behind the clock costs, on a real display:
//   QT_QPA_PLATFORM=xcb DISPLAY=:N build/bench/window_grab_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ScreenSource.h"
#include "window/BehindClock.h"

namespace {
Bitmap24& screenImage() {
    static Bitmap24 image(QGuiApplication::primaryScreen()->size().width(),
                          QGuiApplication::primaryScreen()->size().height());
    return image;
}

// The area the clock is about to cover, each time it is shown.
void BM_BeforeShow(benchmark::State& state) {
    QtScreenSource source;
    BehindClock behind(source, screenImage());
    const int size = static_cast<int>(state.range(0));
    const QRect window(300, 200, size, size);
    int64_t now = 0;
    for (auto _ : state) behind.beforeShow(window, now += 1000);
    state.counters["pixels"] = static_cast<double>(behind.lastCopied());
}
BENCHMARK(BM_BeforeShow)->Arg(132)->Arg(265)->Arg(530)->Unit(benchmark::kMillisecond);

// One drag step of 12 x 6 pixels: the strips the clock is about to cover.
void BM_DragStep(benchmark::State& state) {
    QtScreenSource source;
    BehindClock behind(source, screenImage());
    int64_t now = 0;
    for (auto _ : state) {
        behind.beforeMove(QRect(300, 200, 265, 265), QRect(312, 206, 265, 265), now);
        now += 1000;  // every step starts settled
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

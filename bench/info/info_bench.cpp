// Cost of what the information window adds to the running clock: the statistics step of
// every face tick (shown and hidden) and the colour pulse tick.
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "ui/OptionMenu.h"
#include "statistics/LifeStatistics.h"
#include "ui/TabStrip.h"
#include "ui/InfoWindow.h"
#include "platform/Clock.h"

namespace {
struct Fixture {
    QWidget owner;
    ClockOptions options;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    OptionMenu menu{&owner};
    InfoWindow form{&owner, &options, &clock};
    Fixture(bool shown) {
        form.OptionMenu = &menu;
        form.Timer1.setEnabled(false);
        form.Timer2.setEnabled(false);
        if (shown) form.show();
        form.PageControl1->setCurrentIndex(4);  // the Space tab: 13 values in view
        QApplication::processEvents();
    }
};

// The texts alone: 71 numbers formatted, suffixes appended.
void BM_StatisticTexts(benchmark::State& state) {
    int64_t s = 1'262'304'000;
    for (auto _ : state) {
        auto texts = lifeStatisticTexts(++s, true, QStringLiteral("now"), NumberMarks{});
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_StatisticTexts);

// One face tick's statistics step with the window shown: the seconds advance as they do
// on a real tick, so most labels change; painting happens later in the event loop.
void BM_UpdateShown(benchmark::State& state) {
    Fixture f(true);
    int64_t s = 1'262'304'000;
    for (auto _ : state) {
        f.clock.advanceSeconds(1);
        f.form.UpdateLifeStatistics(++s);
    }
}
BENCHMARK(BM_UpdateShown);

// The same refresh including the repaint of what it changed (offscreen backing store).
void BM_UpdateShownAndPaint(benchmark::State& state) {
    Fixture f(true);
    int64_t s = 1'262'304'000;
    for (auto _ : state) {
        f.clock.advanceSeconds(1);
        f.form.UpdateLifeStatistics(++s);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateShownAndPaint);

// Hidden, the step only keeps the menu entry in step.
void BM_UpdateHidden(benchmark::State& state) {
    Fixture f(false);
    int64_t s = 1'262'304'000;
    for (auto _ : state) f.form.UpdateLifeStatistics(++s);
}
BENCHMARK(BM_UpdateHidden);

// One 200 ms pulse tick: hidden it only steps the levels; shown it recolours the warning
// line and the values in view, and the repaint follows.
void BM_PulseTick(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    for (auto _ : state) {
        f.form.Timer1Timer();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PulseTick)->Arg(0)->Arg(1)->ArgNames({"shown"});
}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Cost of what the information window adds to the running clock: the statistics step of
// every face tick (shown and hidden) and the colour pulse tick.
#include <QApplication>
#include <QMetaMethod>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "statistics/LifeStatistics.h"
#include "ui/TabStrip.h"
#include "ui/InfoWindow.h"
#include "options/ClockModel.h"
#include "platform/Clock.h"

namespace {
struct Fixture {
    ClockModel model;
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    InfoWindow form{model, &clock};
    QTimer* pulseTimer = nullptr;
    Fixture(bool shown) {
        if (shown) form.show();
        // The pulse is stepped by the benchmark alone; the 200 ms one is the red and blue pulse.
        for (QTimer* t : form.findChildren<QTimer*>()) {
            t->stop();
            if (t->objectName() == QLatin1String("pulseTimer")) pulseTimer = t;
        }
        // The Space tab: 13 values in view.
        form.findChild<TabStrip*>(QStringLiteral("PageControl1"))->setCurrentIndex(4);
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
        f.form.updateLifeStatistics(++s);
    }
}
BENCHMARK(BM_UpdateShown);

// The same refresh including the repaint of what it changed (offscreen backing store).
void BM_UpdateShownAndPaint(benchmark::State& state) {
    Fixture f(true);
    int64_t s = 1'262'304'000;
    for (auto _ : state) {
        f.clock.advanceSeconds(1);
        f.form.updateLifeStatistics(++s);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateShownAndPaint);

// Hidden, the step does nothing.
void BM_UpdateHidden(benchmark::State& state) {
    Fixture f(false);
    int64_t s = 1'262'304'000;
    for (auto _ : state) f.form.updateLifeStatistics(++s);
}
BENCHMARK(BM_UpdateHidden);

// One 200 ms pulse tick: hidden it only steps the levels; shown it recolours the warning
// line and the values in view, and the repaint follows.
void BM_PulseTick(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    // The tick as the timer gives it: its timeout signal.
    const QMetaMethod timeout = QMetaMethod::fromSignal(&QTimer::timeout);
    for (auto _ : state) {
        timeout.invoke(f.pulseTimer, Qt::DirectConnection);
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

// The cost of the skin machinery while the clock ticks: a layer step served from the
// cache, and a switch to the animated skin we ship.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "../tests/unit/ui/ClockUnderTest.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "skins/SkinImages.h"

namespace {

const QString kAssets = QStringLiteral(ORVANTA_ASSETS_DIR);

// A mech step of the 12-frame animated skin once every frame is cached.
void BM_LayerStepCachedAnimated(benchmark::State& state) {
    const QString folder = kAssets + QStringLiteral("Skins/Orrery/");
    ImageCache cache;
    int frame = -1;
    SkinFrame slot;
    for (int i = 0; i < 26; ++i) stepLayer(SkinLayer::mech, folder, cache, frame, slot);
    const auto before = skinLoaderStats();
    for (auto _ : state) {
        stepLayer(SkinLayer::mech, folder, cache, frame, slot);
        benchmark::DoNotOptimize(slot.get());
    }
    state.counters["decodes"] = double(skinLoaderStats().decodes - before.decodes);
    state.counters["disk_lookups"] = double(skinLoaderStats().diskLookups - before.diskLookups);
}
BENCHMARK(BM_LayerStepCachedAnimated);

// All four steps of a still skin: one cached frame and three remembered misses.
void BM_FourStepsStillSkin(benchmark::State& state) {
    const QString folder = kAssets + QStringLiteral("Skins/Slate/");
    ImageCache cache;
    SkinFrame layerSlots[4];
    int frames[4] = {-1, -1, -1, -1};
    const auto all = [&] {
        for (int l = 0; l < kSkinLayerCount; ++l)
            stepLayer(static_cast<SkinLayer>(l), folder, cache, frames[l], layerSlots[l]);
    };
    all();
    const auto before = skinLoaderStats();
    for (auto _ : state) all();
    state.counters["decodes"] = double(skinLoaderStats().decodes - before.decodes);
    state.counters["disk_lookups"] = double(skinLoaderStats().diskLookups - before.diskLookups);
}
BENCHMARK(BM_FourStepsStillSkin);

// Choosing the animated skin in the menu: cache emptied, mask, Defs.ini, first frames.
void BM_SwitchToAnimatedSkin(benchmark::State& state) {
    SilentSoundPlayer sound;
    ClockServices services;
    services.programFolder = kAssets;
    services.sound = &sound;
    ClockUnderTest clock(services);
    clock.skinInUse().setProgramFolder(kAssets);
    clock.refreshSkinMenu();
    QAction* orrery = nullptr;
    for (QAction* a : clock.menu()->submenu(QStringLiteral("Skin1"))->actions())
        if (a->text() == QLatin1String("Orrery")) orrery = a;
    if (!orrery) {
        state.SkipWithError("Orrery skin not found");
        return;
    }
    for (auto _ : state) clock.chooseSkin(QStringLiteral("Orrery"));
}
BENCHMARK(BM_SwitchToAnimatedSkin)->Unit(benchmark::kMillisecond);

// The first pass over the animated skin after a switch: every frame decoded once.
void BM_DecodeAnimatedFrame(benchmark::State& state) {
    const QString name = kAssets + QStringLiteral("Skins/Orrery/mech_0003");
    Bitmap24 out;
    for (auto _ : state) benchmark::DoNotOptimize(loadSkinFrameFile(name, out));
}
BENCHMARK(BM_DecodeAnimatedFrame)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpegFrame(benchmark::State& state) {
    const QString name = kAssets + QStringLiteral("Skins/Lantern/mech_0001");
    Bitmap24 out;
    for (auto _ : state) benchmark::DoNotOptimize(loadSkinFrameFile(name, out));
}
BENCHMARK(BM_DecodeJpegFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

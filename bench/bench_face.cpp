// One full face composition with the default options (marks and labels, both texts, the
// lens) and all four layers present, at the Default skin's size and at twice that.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

#include "face/DialMarks.h"
#include "face/FaceComposer.h"

namespace {

// Synthetic layers drawn in code, so no skin files are read. The mech is half the face's side,
// rounded down: 132 for a face of 265.
struct Skin {
    Bitmap24 mask, mech, glass, box, points, screen;
    explicit Skin(int s) : mask(s, s), mech(s / 2, s / 2), glass(s, s), box(s, s), points(s, s), screen(1024, 768) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const double d = std::hypot(x - s / 2.0, y - s / 2.0);
                // At size 265 the mask turns white beyond 130.5 pixels from the centre, and the
                // box is the ring from there in to 124.5, so the two never share a pixel.
                if (d > s / 2.0 - 2) mask.setPixel(x, y, 0xFFFFFF);
                if (d > s / 2.0 - 8 && d <= s / 2.0 - 2) box.setPixel(x, y, colourValue(90, 90, 120));
                if (y < s / 3) glass.setPixel(x, y, colourValue(20, 20, 20));
                if ((x + y) % 37 == 0) points.setPixel(x, y, colourValue(200, 200, 200));
            }
        mech.fill(160, 120, 80);
        screen.fill(200, 200, 200);
    }
};

// The inputs hold pointers to the skin, options, random source and text cache, so these are
// declared outside the loop and outlive every round; the text cache is thus kept from one
// composition to the next.
void BM_ComposeFace(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Skin skin(size);
    ClockOptions o;
    o.Arrows = ArrowColor::Silver;
    o.Clocks = ClockCycle::Hours12;
    o.Marks = MarkStyle::Dots;
    SystemRandom random;
    TextFitCache cache;
    LocalDateTime now{2024, 5, 17, 15, 45, 30};
    FaceInputs in;
    in.options = &o;
    in.mask = &skin.mask;
    in.mech = &skin.mech;
    in.glass = &skin.glass;
    in.box = &skin.box;
    in.points = &skin.points;
    in.random = &random;
    in.ownerName = QStringLiteral("Ada Lovelace");
    in.screen = &skin.screen;
    // Even at 530 the window ends at 830 x 730, inside the 1024 x 768 screen.
    in.window = {300, 200, size, size};
    in.textCache = &cache;
    for (auto _ : state) {
        // A new second on every composition, as on the running clock.
        now.second = (now.second + 1) % 60;
        in.now = now;
        // A fresh bitmap each round, so its set-up is part of the measured time.
        Bitmap24 work;
        composeFace(in, work);
        benchmark::DoNotOptimize(work.row(0));
    }
}
BENCHMARK(BM_ComposeFace)->Arg(265)->Arg(530)->Unit(benchmark::kMillisecond)->ComputeStatistics(
    "median", [](const std::vector<double>& v) {
        std::vector<double> s = v;
        // Only the middle element needs its sorted place; with an even count this is the upper of
        // the two middle values.
        std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
        return s[s.size() / 2];
    });

// The two pixel passes alone, on the same skin.
void BM_MaskPass(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Skin skin(size);
    Bitmap24 work(size, size);
    for (auto _ : state) {
        // The bitmap is not reset between rounds, so each pass starts from what the last one left.
        applyMaskPass(skin.mask, &skin.box, &skin.glass, work);
        benchmark::DoNotOptimize(work.row(0));
    }
}
BENCHMARK(BM_MaskPass)->Arg(265)->Unit(benchmark::kMicrosecond);

void BM_Magnifier(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Skin skin(size);
    Bitmap24 work(size, size);
    work.fill(80, 120, 160);
    for (auto _ : state) {
        applyMagnifier(skin.screen, {300, 200, size, size}, work);
        benchmark::DoNotOptimize(work.row(0));
    }
}
BENCHMARK(BM_Magnifier)->Arg(265)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this must come first; a value
    // already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

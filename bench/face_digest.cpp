// Prints one digest per composed face over a grid of options (every mark style and hand
// scheme, shadowed, thin, short, reverse, labels, texts, lens, two sizes), so that a speed
// change can be checked to leave every pixel as it was: run before and after, compare.
// Each face is also composed with the pixel passes' cache carried from face to face, which
// must give the very same face (the program stops with a message if it does not).
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "face/DialMarks.h"
#include "face/FaceComposer.h"
#include "platform/CoverageCache.h"

namespace {

// Same draws on every run, unlike the clock's own generator.
class FixedSequence : public IRandom {
public:
    int bounded(int n) override {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return n <= 0 ? 0 : static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }

private:
    uint64_t state_ = 1;
};

struct Skin {
    Bitmap24 mask, mech, glass, box, points, screen;
    explicit Skin(int s) : mask(s, s), mech((s + 1) / 2, (s + 1) / 2), glass(s, s), box(s, s), points(s, s), screen(1024, 768) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const double d = std::hypot(x - s / 2.0, y - s / 2.0);
                if (d > s / 2.0 - 2) mask.setPixel(x, y, 0xFFFFFF);
                if (d > s / 2.0 - 8 && d <= s / 2.0 - 2) box.setPixel(x, y, colourValue(90, 90, 120));
                if (y < s / 3) glass.setPixel(x, y, colourValue(20 + x % 200, 20, 20));
                if ((x + y) % 37 == 0) points.setPixel(x, y, colourValue(200, 200, 200));
                mech.setPixel(x / 2, y / 2, colourValue(x % 256, y % 256, (x * y) % 256));
            }
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                screen.setPixel(x, y, colourValue(x % 256, y % 256, (x + y) % 256));
    }
};

uint64_t digest(const Bitmap24& b) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < b.height(); ++y) {
        const uint8_t* p = b.row(y);
        for (int i = 0; i < 3 * b.width(); ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const MarkStyle marks[] = {MarkStyle::None, MarkStyle::SkinNative, MarkStyle::Dots,
                               MarkStyle::Circle, MarkStyle::Square, MarkStyle::Line};
    const ArrowColor arrows[] = {ArrowColor::Colored, ArrowColor::Silver, ArrowColor::Gold,
                                 ArrowColor::Sky,     ArrowColor::Black,  ArrowColor::White};
    const ClockCycle cycles[] = {ClockCycle::Hours12, ClockCycle::Hours24, ClockCycle::Hours6,
                                 ClockCycle::Hours168};
    for (int size : {265, 530, 131}) {
        Skin skin(size);
        TextFitCache cache;
        FacePassCache passCache;
        FaceBaseCache baseCache;
        CoverageCache coverage;
        Bitmap24 cachedWork;  // kept: a face of the same size is drawn over the last one
        int n = 0;
        for (MarkStyle m : marks)
            for (ArrowColor a : arrows)
                for (int flags = 0; flags < 32; ++flags) {
                    ClockOptions o;
                    o.Marks = m;
                    o.Arrows = a;
                    o.ShadowedArrows = flags & 1;
                    o.ThinArrows = flags & 2;
                    o.ShortArrows = flags & 4;
                    o.ReverseDirection = flags & 8;
                    o.Labels = !(flags & 16);
                    o.Magnifyer = !(flags & 16) || (flags & 1);
                    o.Date = (flags % 3) != 1;
                    o.Name = (flags % 5) != 2;
                    o.Clocks = cycles[(n / 3) % 4];
                    FixedSequence random;
                    FaceInputs in;
                    in.options = &o;
                    in.mask = &skin.mask;
                    in.mech = (flags % 7) == 3 ? nullptr : &skin.mech;
                    in.glass = &skin.glass;
                    in.box = (flags % 4) == 2 ? nullptr : &skin.box;
                    in.points = &skin.points;
                    in.random = &random;
                    in.ownerName = (n % 2) ? QStringLiteral("Ada Lovelace")
                                           : QStringLiteral("Ada Augusta King, Countess of Lovelace");
                    in.screen = &skin.screen;
                    in.window = {300 + n % 50, 200, size, size};
                    in.textCache = (n % 3) ? &cache : nullptr;
                    in.now = LocalDateTime{2024, 5, 17, (n * 7) % 24, (n * 13) % 60, (n * 17) % 60};
                    FixedSequence cachedRandom;
                    FaceInputs withPassCache = in;
                    withPassCache.random = &cachedRandom;
                    withPassCache.passCache = &passCache;
                    withPassCache.baseCache = &baseCache;
                    withPassCache.coverage = &coverage;
                    withPassCache.textCache = nullptr;
                    Bitmap24 work;
                    composeFace(in, work);
                    composeFace(withPassCache, cachedWork);
                    coverage.endFace();
                    if (!(cachedWork == work)) {
                        std::fprintf(stderr, "face %d %d differs with the caches\n", size, n);
                        return 1;
                    }
                    const uint64_t first = digest(work);
                    // The next seconds with nothing else changed: only the hands and texts
                    // are drawn again over the kept face.
                    for (int next = 1; next <= 2; ++next) {
                        in.now.second = (in.now.second + 1) % 60;
                        withPassCache.now = in.now;
                        Bitmap24 later;
                        composeFace(in, later);
                        composeFace(withPassCache, cachedWork);
                        coverage.endFace();
                        if (!(cachedWork == later)) {
                            std::fprintf(stderr, "face %d %d differs with the caches %d s later\n", size, n, next);
                            return 1;
                        }
                    }
                    std::printf("%d %d %016llx\n", size, n, static_cast<unsigned long long>(first));
                    ++n;
                }
    }
    return 0;
}

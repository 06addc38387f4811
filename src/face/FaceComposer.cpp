#include "face/FaceComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "face/DialMarks.h"
#include "face/HandPalette.h"
#include "face/Hands.h"
#include "platform/Canvas.h"
#include "platform/LocaleFormats.h"

namespace {
// Used when no random source is handed in: the palettes then keep their base colours.
class NoShimmer : public IRandom {
public:
    int bounded(int) override { return 0; }
};

// The layers the passes read, at the face's device pixels.
struct PassLayers {
    const Bitmap24* mask;
    const Bitmap24* box;
    const Bitmap24* glass;
};
void runPassesWithCache(const FaceInputs& in, const PassLayers& layers, double scale, Bitmap24& work,
                        FacePassCache& cache);
// Whether the passes read now what they read for the face the cache holds.
bool passInputsSame(const FaceInputs& in, const PassLayers& layers, double scale, FacePassCache& cache);

using Run = CoverageCache::Run;
using Runs = CoverageCache::Runs;

// Which pixels a layer holds (0: no such layer): the caches keep this of the pictures
// handed in, not copies of them.
uint64_t serialOf(const Bitmap24* layer) { return layer ? layer->serial() : 0; }

// Whether the kept still part was drawn from everything the face is drawn from now.
bool faceBaseSame(const FaceInputs& in, const HandPalette& palette, const Bitmap24& work) {
    const FaceBaseCache* c = in.baseCache;
    return c && c->valid && c->base.width() == work.width() && c->base.height() == work.height() &&
           c->scale == in.scale && c->densePictures == in.densePictures && c->dial == in.dial &&
           c->palette == palette && c->options == *in.options && c->mech == serialOf(in.mech) &&
           c->points == serialOf(in.points);
}

void keepFaceBase(const FaceInputs& in, const HandPalette& palette, const Bitmap24& work) {
    FaceBaseCache* c = in.baseCache;
    if (!c) return;
    c->valid = false;
    c->base = work;
    c->mech = serialOf(in.mech);
    c->points = serialOf(in.points);
    c->options = *in.options;
    c->palette = palette;
    c->dial = in.dial;
    c->scale = in.scale;
    c->densePictures = in.densePictures;
    c->valid = true;
}

// A layer at the face's device pixels: itself at a factor of 1, else stretched, once for
// each picture and factor when a place to keep it is given.
const Bitmap24* toDevice(const Bitmap24* layer, double factor, DeviceLayer* kept, Bitmap24& scratch) {
    if (!layer || layer->isEmpty() || factor == 1.0) return layer;
    if (kept && kept->from == layer->serial() && kept->factor == factor && !kept->picture.isEmpty())
        return &kept->picture;
    Bitmap24& out = kept ? kept->picture : scratch;
    if (kept) kept->from = 0;
    out.setSize(std::max(1, static_cast<int>(std::lround(layer->width() * factor))),
                std::max(1, static_cast<int>(std::lround(layer->height() * factor))));
    stretchNearest(*layer, out, 0, 0, out.width(), out.height());
    if (kept) {
        kept->from = layer->serial();
        kept->factor = factor;
    }
    return &out;
}

// One run per row that has a span.
Runs spanRuns(const CoverageCache::RowSpans& spans) {
    Runs runs;
    for (size_t y = 0; y < spans.size(); ++y)
        if (spans[y].first < spans[y].end) runs.push_back({int(y), spans[y].first, spans[y].end});
    return runs;
}
}  // namespace

WorldTimeResult composeFace(const FaceInputs& in, Bitmap24& work) {
    static NoShimmer noShimmer;
    const ClockOptions& o = *in.options;
    const double scale = in.scale > 0 ? in.scale : 1.0;
    // Face pixels: the geometry of marks, hands and texts is reckoned in these.
    const int W = in.mask->width(), H = in.mask->height();

    // At a device pixel ratio above 1 the pixel layers are stretched to the device size;
    // dense pictures already hold two pixels per face pixel.
    FaceBaseCache* kept = in.baseCache;
    Bitmap24 deviceMask, deviceBox, deviceGlass, devicePoints;
    const Bitmap24* mask = in.holes ? in.holes : toDevice(in.mask, scale, nullptr, deviceMask);
    const double layerFactor = in.densePictures ? scale / 2 : scale;
    const Bitmap24* box = toDevice(in.box, layerFactor, kept ? &kept->deviceBox : nullptr, deviceBox);
    const Bitmap24* glass = toDevice(in.glass, layerFactor, kept ? &kept->deviceGlass : nullptr, deviceGlass);
    const Bitmap24* points = toDevice(in.points, layerFactor, kept ? &kept->devicePoints : nullptr, devicePoints);
    // A face of the same size is drawn over the last one: it may hold the last face's pixels.
    const bool sameSize = work.width() == mask->width() && work.height() == mask->height();
    if (!sameSize) work.setSize(mask->width(), mask->height());

    const FaceGeometry g = faceGeometry(W, H, in.dial, o.ShortArrows);
    const HandPalette palette = computeHandPalette(o.Arrows, in.random ? *in.random : noShimmer);
    const CycleSpec dial = chooseCycle(o);
    const bool baseSame = faceBaseSame(in, palette, work);
    // An animated mech layer's next frame changes the whole face: the comparison with the face
    // before the passes, and the copies that keep it, would only cost there.
    const bool mechMoved = kept && kept->valid && kept->mech != serialOf(in.mech);
    FacePassCache* passes = in.passCache;
    const PassLayers layers{mask, box, glass};

    const auto drawMoving = [&](bool deferred) {
        if (in.coverage) in.coverage->beginDrawing(deferred);
        Canvas canvas(work, scale, in.coverage);
        drawFaceTexts(canvas, W, H, o.Date ? LocaleFormats::longTime(in.now) : QString(), in.ownerName, o,
                      in.textCache);
        const WorldTimeResult wt = computeWorldTime(o, in.now);
        drawHands(canvas, g, palette, wt, o);
        return wt;
    };
    // Each row's span that the hands and texts now cover.
    const auto drawnSpans = [&] {
        CoverageCache::RowSpans spans(static_cast<size_t>(work.height()));
        in.coverage->widen(spans, work.width());
        return spans;
    };

    // From one tick to the next, with nothing else changed, only the rows' spans that the
    // hands and texts covered, then or now, are made again: the still part is put back
    // there, they are drawn over it, and the passes run there.
    if (sameSize && baseSame && passes && in.coverage && passes->lastDrawnKnown && work.serial() == passes->output &&
        passInputsSame(in, layers, scale, *passes)) {
        const WorldTimeResult wt = drawMoving(true);
        if (in.coverage->complete()) {
            CoverageCache::RowSpans now = drawnSpans();
            CoverageCache::RowSpans both = passes->lastDrawn;
            for (size_t y = 0; y < both.size(); ++y) {
                const CoverageCache::Span n = now[y];
                if (n.first >= n.end) continue;
                CoverageCache::Span& s = both[y];
                s = s.first < s.end ? CoverageCache::Span{std::min(s.first, n.first), std::max(s.end, n.end)} : n;
            }
            const Runs changed = spanRuns(both);
            for (const Run& r : changed)
                std::memcpy(work.row(r.y) + 3 * r.first, kept->base.row(r.y) + 3 * r.first,
                            3 * static_cast<size_t>(r.end - r.first));
            in.coverage->fillDeferred(work);
            maskPassRuns(*mask, box, glass, work, &changed);
            if (passes->lens) magnifierRuns(*in.screen, in.window, work, scale, &changed);
            if (in.fringe) fillFringe(*in.fringe, work);
            passes->lastDrawn = std::move(now);
            passes->changed = changed;
            passes->changedKnown = !in.fringe;  // a fringe pixel may change anywhere on the edge
            passes->output = work.serial();
            return wt;
        }
        // Something was drawn around the cache: the whole face is made below.
    }

    // The still part: the mech frame and the marks, or the copy kept of them. Texts and
    // hands set every pen, brush and font they draw with, so a canvas that did not draw
    // the marks draws them the same.
    if (baseSame) {
        for (int y = 0; y < work.height(); ++y)
            std::memcpy(work.row(y), kept->base.row(y), 3 * static_cast<size_t>(work.width()));
    } else {
        if (in.mech)
            stretchNearest(*in.mech, work, 0, 0, work.width(), work.height());
        else if (sameSize)  // black, as a new face starts
            for (int y = 0; y < work.height(); ++y) std::memset(work.row(y), 0, 3 * static_cast<size_t>(work.width()));
        if (o.Marks == MarkStyle::SkinNative) {
            if (points) copyPoints(*points, work);
        } else {
            Canvas canvas(work, scale);
            drawMarksAndLabels(canvas, g, dial.CycleDivisions, palette, o);
        }
        keepFaceBase(in, palette, work);
    }

    const WorldTimeResult wt = drawMoving(false);

    if (passes && !mechMoved) {
        runPassesWithCache(in, layers, scale, work, *passes);
    } else {
        // The cache is made again at the next face with this still part.
        if (passes) passes->valid = false;
        applyMaskPass(*mask, box, glass, work);
        if (o.Magnifyer && in.screen) applyMagnifier(*in.screen, in.window, work, scale);
    }
    if (in.fringe) fillFringe(*in.fringe, work);
    if (passes) {
        passes->lastDrawnKnown = in.coverage && in.coverage->complete() && kept && kept->valid;
        passes->lastDrawn = passes->lastDrawnKnown ? drawnSpans() : CoverageCache::RowSpans();
        passes->changedKnown = false;
        passes->output = work.serial();
    }
    return wt;
}

namespace {
// The desktop rectangle the lens reads for a face of W x H: where it starts, and whether it
// holds what the cache kept (copying it there when `keep`).
bool lensSourceSame(const Bitmap24& screen, const WindowRect& window, int W, int H, double scale,
                    FacePassCache& cache, bool keep) {
    const QRect area = magnifierSourceArea(window, QSize(W, H), QSize(screen.width(), screen.height()), scale);
    const int left = area.left(), top = area.top(), w = area.width(), h = area.height();
    const size_t bytes = 3 * static_cast<size_t>(w);
    if (keep) {
        cache.screen = screen.serial();
        cache.lensSource.setSize(w, h);
        cache.lensLeft = left;
        cache.lensTop = top;
        for (int y = 0; y < h; ++y) std::memcpy(cache.lensSource.row(y), screen.row(top + y) + 3 * left, bytes);
        return true;
    }
    if (cache.lensSource.width() != w || cache.lensSource.height() != h || cache.lensLeft != left ||
        cache.lensTop != top)
        return false;
    // The same picture (nothing was written to it since) holds the same pixels.
    if (cache.screen == screen.serial()) return true;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(cache.lensSource.row(y), screen.row(top + y) + 3 * left, bytes) != 0) return false;
    return true;
}

bool passInputsSame(const FaceInputs& in, const PassLayers&, double scale, FacePassCache& cache) {
    const Bitmap24& before = cache.before;
    const int W = before.width(), H = before.height();
    const bool lens = in.options->Magnifyer && in.screen && !in.screen->isEmpty() && W > 0 && H > 0;
    return cache.valid && cache.lens == lens && cache.scale == scale && cache.densePictures == in.densePictures &&
           cache.mask == serialOf(in.holes ? in.holes : in.mask) && cache.box == serialOf(in.box) &&
           cache.glass == serialOf(in.glass) &&
           (!lens || (cache.window == in.window && lensSourceSame(*in.screen, in.window, W, H, scale, cache, false)));
}

void runPassesWithCache(const FaceInputs& in, const PassLayers& layers, double scale, Bitmap24& work,
                        FacePassCache& cache) {
    const Bitmap24& mask = *layers.mask;
    const Bitmap24* box = layers.box;
    const Bitmap24* glass = layers.glass;
    const bool lens = in.options->Magnifyer && in.screen && !in.screen->isEmpty() && !work.isEmpty();
    const int W = work.width(), H = work.height();
    if (cache.before.width() != W || cache.before.height() != H || !passInputsSame(in, layers, scale, cache)) {
        // Something the passes read changed: the whole face, kept for the next one.
        cache.before = work;
        maskPassRuns(mask, box, glass, work, nullptr);
        if (lens) magnifierRuns(*in.screen, in.window, work, scale, nullptr);
        cache.after = work;
        cache.mask = serialOf(in.holes ? in.holes : in.mask);
        cache.box = serialOf(in.box);
        cache.glass = serialOf(in.glass);
        cache.densePictures = in.densePictures;
        cache.lens = lens;
        cache.scale = scale;
        cache.window = in.window;
        if (lens) lensSourceSame(*in.screen, in.window, W, H, scale, cache, true);
        cache.valid = true;
        return;
    }
    // The passes work pixel by pixel: where the face before them is as it was, the result
    // is as it was. Each row's changed columns run the passes; the rest is the last result.
    const size_t rowBytes = 3 * static_cast<size_t>(W);
    Runs changed;
    for (int y = 0; y < H; ++y) {
        const uint8_t* now = work.row(y);
        uint8_t* was = cache.before.row(y);
        if (std::memcmp(now, was, rowBytes) == 0) continue;
        int first = 0, last = W - 1;
        while (std::memcmp(now + 3 * first, was + 3 * first, 3) == 0) ++first;
        while (std::memcmp(now + 3 * last, was + 3 * last, 3) == 0) --last;
        changed.push_back({y, first, last + 1});
        std::memcpy(was + 3 * first, now + 3 * first, 3 * static_cast<size_t>(last + 1 - first));
    }
    if (!changed.empty()) {
        maskPassRuns(mask, box, glass, work, &changed);
        if (lens) magnifierRuns(*in.screen, in.window, work, scale, &changed);
    }
    auto next = changed.begin();
    for (int y = 0; y < H; ++y) {
        uint8_t* row = work.row(y);
        uint8_t* kept = cache.after.row(y);
        if (next == changed.end() || next->y != y) {
            std::memcpy(row, kept, rowBytes);
            continue;
        }
        const Run span = *next++;
        std::memcpy(row, kept, 3 * static_cast<size_t>(span.first));
        std::memcpy(row + 3 * span.end, kept + 3 * span.end, 3 * static_cast<size_t>(W - span.end));
        std::memcpy(kept + 3 * span.first, row + 3 * span.first, 3 * static_cast<size_t>(span.end - span.first));
    }
}
}  // namespace

#include "face/FaceComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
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

// Parts of rows that a pass works on: columns [first, end) of row y.
using Run = CoverageCache::Run;
using Runs = CoverageCache::Runs;
// `runs`: the parts of rows to work on; null: every row whole.
void maskPassRuns(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work,
                  const Runs* runs);
void magnifierRuns(const Bitmap24& screen, const WindowRect& window, Bitmap24& work, double scale, const Runs* runs);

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

    if (passes) {
        runPassesWithCache(in, layers, scale, work, *passes);
    } else {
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
using Bytes16 = uint8_t __attribute__((vector_size(16)));

Bytes16 load16(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// row[i] = min(255, row[i] + add[i]), sixteen bytes at a time where the row allows.
void addCapped(uint8_t* row, const uint8_t* add, int bytes) {
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const Bytes16 a = load16(row + i);
        Bytes16 sum = a + load16(add + i);
        sum |= reinterpret_cast<Bytes16>(sum < a);  // wrapped lanes become 255
        std::memcpy(row + i, &sum, sizeof sum);
    }
    for (; i < bytes; ++i) {
        const unsigned sum = unsigned{row[i]} + add[i];
        row[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
}

// True when the 16 pixels (48 bytes) at p are all black: whole runs of a layer's
// transparent part are passed over without a test per pixel.
bool black16(const uint8_t* p) {
    const Bytes16 any = load16(p) | load16(p + 16) | load16(p + 32);
    uint64_t halves[2];
    std::memcpy(halves, &any, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

// Copies every non-black pixel of `src` over `dst` (or writes `fixed` there when given).
void overlayNonBlack(uint8_t* dst, const uint8_t* src, int width, const uint8_t* fixed) {
    int x = 0;
    while (x < width) {
        if (x + 16 <= width && black16(src + 3 * x)) {
            x += 16;
            continue;
        }
        const int stop = std::min(width, x + 16);
        for (; x < stop; ++x) {
            const uint8_t* s = src + 3 * x;
            if (s[0] | s[1] | s[2]) {
                const uint8_t* from = fixed ? fixed : s;
                uint8_t* d = dst + 3 * x;
                d[0] = from[0];
                d[1] = from[1];
                d[2] = from[2];
            }
        }
    }
}
}  // namespace

namespace {
void maskPassRuns(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work,
                  const Runs* runs) {
    // Three simple passes per row instead of one branchy one: the glass is added
    // everywhere first, then box and mask pixels overwrite theirs. The result is the same
    // as testing mask, then box, then glass per pixel.
    const int w = std::min(work.width(), mask.width());
    const int h = std::min(work.height(), mask.height());
    const auto pass = [&](int y, int first, int end) {
        end = std::min(w, end);
        if (y >= h || first >= end) return;
        uint8_t* row = work.row(y) + 3 * first;
        if (glass && y < glass->height() && first < glass->width())
            addCapped(row, glass->row(y) + 3 * first, 3 * (std::min(end, glass->width()) - first));
        if (box && y < box->height() && first < box->width())
            overlayNonBlack(row, box->row(y) + 3 * first, std::min(end, box->width()) - first, nullptr);
        overlayNonBlack(row, mask.row(y) + 3 * first, end - first, kKeyBytes);
    };
    if (!runs) {
        for (int y = 0; y < h; ++y) pass(y, 0, w);
        return;
    }
    for (const Run& r : *runs) pass(r.y, r.first, r.end);
}
}  // namespace

void applyMaskPass(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work) {
    maskPassRuns(mask, box, glass, work, nullptr);
}

void copyPoints(const Bitmap24& points, Bitmap24& work) {
    // A points layer is black but for its marks: whole black runs are passed over.
    const int w = std::min(work.width(), points.width());
    const int h = std::min(work.height(), points.height());
    for (int y = 0; y < h; ++y) overlayNonBlack(work.row(y), points.row(y), w, nullptr);
}

void applyMagnifier(const Bitmap24& screen, const WindowRect& window, Bitmap24& work, double scale) {
    magnifierRuns(screen, window, work, scale, nullptr);
}

namespace {
// The desktop rows and columns the lens reads for each face row and column: the picture
// around the window's centre at two thirds of the face's scale. Offsets from the face's
// centre are in screen pixels: device pixels count 1 / scale.
double lensStep(double scale) { return scale == 1.0 ? 2.0 / 3 : 2.0 / 3 / scale; }
int lensColumn(const WindowRect& window, int W, int x, int maxX, double step) {
    return std::clamp(static_cast<int>(std::trunc(window.left + window.width / 2 - (W / 2 - x) * step)), 0, maxX);
}
int lensRow(const WindowRect& window, int H, int y, int maxY, double step) {
    return std::clamp(static_cast<int>(std::trunc(window.top + window.height / 2 - (H / 2 - y) * step)), 0, maxY);
}

// A hole of the face: all three bytes are the key colour's.
bool isKeyPixel(const uint8_t* p) { return p[0] == kKeyBytes[0] && p[1] == kKeyBytes[1] && p[2] == kKeyBytes[2]; }

void magnifierRuns(const Bitmap24& screen, const WindowRect& window, Bitmap24& work, double scale, const Runs* runs) {
    if (screen.isEmpty() || work.isEmpty()) return;
    const int W = work.width(), H = work.height();
    const int maxX = screen.width() - 1, maxY = screen.height() - 1;
    // The screen column of every face column, computed once per tick.
    std::vector<int> columns(static_cast<size_t>(W));
    const double step = lensStep(scale);
    for (int x = 0; x < W; ++x) columns[static_cast<size_t>(x)] = 3 * lensColumn(window, W, x, maxX, step);
#ifdef __SSE2__
    // The key colour's bytes repeated, starting at each of the three byte phases.
    __m128i keys[3];
    for (int phase = 0; phase < 3; ++phase) {
        alignas(16) uint8_t pattern[16];
        for (int i = 0; i < 16; ++i) pattern[i] = kKeyBytes[(phase + i) % 3];
        keys[phase] = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
    }
    const __m128i zero = _mm_setzero_si128(), third = _mm_set1_epi16(21846);
#endif
    const auto lens = [&](int y, int x, int end) {
        end = std::min(W, end);
        if (y >= H || x >= end) return;
        const uint8_t* s = screen.row(lensRow(window, H, y, maxY, step));
        uint8_t* row = work.row(y);
#ifdef __SSE2__
        // Sixteen pixels (three vectors) at a time. Runs that are all black or all key
        // colour are left as they are; others get the screen bytes under their non-black
        // pixels (zero under black ones, so that (2 * 0 + 0) / 3 keeps them black) and are
        // mixed in 16-bit lanes, where x / 3 is (x * 21846) >> 16 for x <= 765, with no cap
        // needed as (2 * 255 + 255) / 3 is 255. Only whole key-coloured pixels (holes) stay:
        // a face pixel that merely shares one byte with the key is mixed like any other.
        for (; x + 16 <= end; x += 16) {
            uint8_t* p = row + 3 * x;
            __m128i face[3];
            for (int k = 0; k < 3; ++k) face[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i any = _mm_or_si128(_mm_or_si128(face[0], face[1]), face[2]);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;
            const __m128i allKey = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(face[0], keys[0]), _mm_cmpeq_epi8(face[1], keys[1])),
                _mm_cmpeq_epi8(face[2], keys[2]));
            if (_mm_movemask_epi8(allKey) == 0xFFFF) continue;
            alignas(16) uint8_t under[48];
            alignas(16) uint8_t hole[48];
            for (int i = 0; i < 16; ++i) {
                const uint8_t* pp = p + 3 * i;
                const uint8_t* sp = s + columns[static_cast<size_t>(x + i)];
                const uint8_t keep = (pp[0] | pp[1] | pp[2]) ? 0xFF : 0;
                under[3 * i] = sp[0] & keep;
                under[3 * i + 1] = sp[1] & keep;
                under[3 * i + 2] = sp[2] & keep;
                const uint8_t isKey = isKeyPixel(pp) ? 0xFF : 0;
                hole[3 * i] = hole[3 * i + 1] = hole[3 * i + 2] = isKey;
            }
            for (int k = 0; k < 3; ++k) {
                const __m128i back = _mm_load_si128(reinterpret_cast<const __m128i*>(under + 16 * k));
                __m128i lo = _mm_unpacklo_epi8(face[k], zero), hi = _mm_unpackhi_epi8(face[k], zero);
                lo = _mm_add_epi16(_mm_add_epi16(lo, lo), _mm_unpacklo_epi8(back, zero));
                hi = _mm_add_epi16(_mm_add_epi16(hi, hi), _mm_unpackhi_epi8(back, zero));
                const __m128i mixed =
                    _mm_packus_epi16(_mm_mulhi_epu16(lo, third), _mm_mulhi_epu16(hi, third));
                const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(hole + 16 * k));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k),
                                 _mm_or_si128(_mm_and_si128(keep, face[k]), _mm_andnot_si128(keep, mixed)));
            }
        }
#endif
        for (uint8_t* p = row + 3 * x; x < end; ++x, p += 3) {
            if ((p[0] | p[1] | p[2]) == 0 || isKeyPixel(p)) continue;
            const uint8_t* sp = s + columns[static_cast<size_t>(x)];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((2 * p[i] + sp[i]) / 3);
        }
    };
    if (!runs) {
        for (int y = 0; y < H; ++y) lens(y, 0, W);
        return;
    }
    for (const Run& r : *runs) lens(r.y, r.first, r.end);
}

// The desktop rectangle the lens reads for a face of W x H: where it starts, and whether it
// holds what the cache kept (copying it there when `keep`).
bool lensSourceSame(const Bitmap24& screen, const WindowRect& window, int W, int H, double scale,
                    FacePassCache& cache, bool keep) {
    const int maxX = screen.width() - 1, maxY = screen.height() - 1;
    const double step = lensStep(scale);
    const int left = lensColumn(window, W, 0, maxX, step), right = lensColumn(window, W, W - 1, maxX, step);
    const int top = lensRow(window, H, 0, maxY, step), bottom = lensRow(window, H, H - 1, maxY, step);
    const int w = right - left + 1, h = bottom - top + 1;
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

QRect magnifierSourceArea(const WindowRect& window, QSize faceSize, QSize screenSize, double scale) {
    if (faceSize.isEmpty() || screenSize.isEmpty()) return {};
    // The source grows with the face column and row, and is clamped like the reads.
    const double step = lensStep(scale);
    const int maxX = screenSize.width() - 1, maxY = screenSize.height() - 1;
    return QRect(QPoint(lensColumn(window, faceSize.width(), 0, maxX, step), lensRow(window, faceSize.height(), 0, maxY, step)),
                 QPoint(lensColumn(window, faceSize.width(), faceSize.width() - 1, maxX, step),
                        lensRow(window, faceSize.height(), faceSize.height() - 1, maxY, step)));
}

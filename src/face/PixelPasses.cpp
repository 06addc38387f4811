#include "face/PixelPasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

#include "face/Outline.h"

using Run = CoverageCache::Run;
using Runs = CoverageCache::Runs;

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

}  // namespace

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

QRect magnifierSourceArea(const WindowRect& window, QSize faceSize, QSize screenSize, double scale) {
    if (faceSize.isEmpty() || screenSize.isEmpty()) return {};
    // The source grows with the face column and row, and is clamped like the reads.
    const double step = lensStep(scale);
    const int maxX = screenSize.width() - 1, maxY = screenSize.height() - 1;
    return QRect(QPoint(lensColumn(window, faceSize.width(), 0, maxX, step), lensRow(window, faceSize.height(), 0, maxY, step)),
                 QPoint(lensColumn(window, faceSize.width(), faceSize.width() - 1, maxX, step),
                        lensRow(window, faceSize.height(), faceSize.height() - 1, maxY, step)));
}

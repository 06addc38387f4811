#include "face/FaceComposer.h"

#include <algorithm>
#include <cmath>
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
    int Random(int) override { return 0; }
};
}  // namespace

WorldTimeResult composeFace(const FaceInputs& in, Bitmap24& work) {
    static NoShimmer noShimmer;
    const ClockOptions& o = *in.options;
    const Bitmap24& mask = *in.mask;
    work.setSize(mask.width(), mask.height());
    const int W = work.width(), H = work.height();
    if (in.mech) stretchNearest(*in.mech, work, 0, 0, W, H);

    const FaceGeometry g = faceGeometry(W, H, in.dial, o.ShortArrows);
    const HandPalette palette = computeHandPalette(o.Arrows, in.random ? *in.random : noShimmer);
    const CycleSpec dial = chooseCycle(o);

    WorldTimeResult wt;
    {
        Canvas canvas(work);
        if (o.Marks == MarkStyle::SkinNative) {
            if (in.points) copyPoints(*in.points, work);
        } else {
            drawMarksAndLabels(canvas, g, dial.CycleDivisions, palette, o);
        }
        drawFaceTexts(canvas, W, H, o.Date ? LocaleFormats::longTime(in.now) : QString(),
                      in.ownerName, o, in.textCache);

        wt = computeWorldTime(o, in.now);
        if (in.onElapsed) in.onElapsed(wt.ElapsedSeconds);
        if (in.onChimes) in.onChimes(wt.ElapsedSeconds);
        drawHands(canvas, g, palette, wt, o);
    }

    applyMaskPass(mask, in.box, in.glass, work);
    if (o.Magnifyer && in.screen) applyMagnifier(*in.screen, in.window, work);
    return wt;
}

void applyMaskPass(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work) {
    // Three simple passes per row instead of one branchy one: the glass is added
    // everywhere first (a loop the compiler vectorises), then box and mask pixels overwrite
    // theirs. The result is the same as testing mask, then box, then glass per pixel.
    const int w = std::min(work.width(), mask.width());
    const int h = std::min(work.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        uint8_t* row = work.row(y);
        if (glass && y < glass->height()) {
            const uint8_t* g = glass->row(y);
            const int bytes = 3 * std::min(w, glass->width());
            for (int i = 0; i < bytes; ++i) {
                const unsigned sum = unsigned{row[i]} + g[i];
                row[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
            }
        }
        if (box && y < box->height()) {
            const uint8_t* b = box->row(y);
            const int bw = std::min(w, box->width());
            for (int x = 0; x < bw; ++x, b += 3)
                if (b[0] | b[1] | b[2]) {
                    uint8_t* p = row + 3 * x;
                    p[0] = b[0];
                    p[1] = b[1];
                    p[2] = b[2];
                }
        }
        const uint8_t* m = mask.row(y);
        for (int x = 0; x < w; ++x, m += 3)
            if (m[0] | m[1] | m[2]) {
                uint8_t* p = row + 3 * x;
                p[0] = 3;
                p[1] = 2;
                p[2] = 1;
            }
    }
}

void copyPoints(const Bitmap24& points, Bitmap24& work) {
    const int w = std::min(work.width(), points.width());
    const int h = std::min(work.height(), points.height());
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = points.row(y);
        uint8_t* p = work.row(y);
        for (int x = 0; x < w; ++x, s += 3, p += 3)
            if (s[0] | s[1] | s[2]) {
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            }
    }
}

void applyMagnifier(const Bitmap24& screen, const WindowRect& window, Bitmap24& work) {
    if (screen.isEmpty() || work.isEmpty()) return;
    const int W = work.width(), H = work.height();
    const int maxX = screen.width() - 1, maxY = screen.height() - 1;
    // The screen column of every face column, computed once per tick.
    std::vector<int> columns(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) {
        const int sx = static_cast<int>(
            std::trunc(window.left + window.width / 2 - (W / 2 - x) * (2.0 / 3)));
        columns[static_cast<size_t>(x)] = 3 * std::clamp(sx, 0, maxX);
    }
    static constexpr uint8_t kKey[3] = {3, 2, 1};  // blue, green, red of the key colour
    for (int y = 0; y < H; ++y) {
        const int sy = std::clamp(
            static_cast<int>(std::trunc(window.top + window.height / 2 - (H / 2 - y) * (2.0 / 3))), 0,
            maxY);
        const uint8_t* s = screen.row(sy);
        uint8_t* p = work.row(y);
        for (int x = 0; x < W; ++x, p += 3) {
            if ((p[0] | p[1] | p[2]) == 0) continue;
            const uint8_t* sp = s + columns[static_cast<size_t>(x)];
            for (int i = 0; i < 3; ++i) {
                if (p[i] == kKey[i]) continue;
                p[i] = static_cast<uint8_t>(std::min(255, (2 * p[i] + sp[i]) / 3));
            }
        }
    }
}

#include "face/FaceComposer.h"

#include <algorithm>

#include "platform/Canvas.h"

WorldTimeResult composeFace(const FaceInputs& in, Bitmap24& work) {
    const Bitmap24& mask = *in.mask;
    work.setSize(mask.width(), mask.height());
    if (in.mech) stretchNearest(*in.mech, work, 0, 0, work.width(), work.height());

    WorldTimeResult wt = computeWorldTime(*in.options, in.now);
    if (in.onElapsed) in.onElapsed(wt.ElapsedSeconds);
    if (in.onChimes) in.onChimes(wt.ElapsedSeconds);

    applyMaskPass(mask, in.box, in.glass, work);
    return wt;
}

void applyMaskPass(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work) {
    const int w = std::min(work.width(), mask.width());
    const int h = std::min(work.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = mask.row(y);
        uint8_t* p = work.row(y);
        const bool boxRow = box && y < box->height();
        const bool glassRow = glass && y < glass->height();
        const uint8_t* b = boxRow ? box->row(y) : nullptr;
        const uint8_t* g = glassRow ? glass->row(y) : nullptr;
        for (int x = 0; x < w; ++x, m += 3, p += 3) {
            if (m[0] | m[1] | m[2]) {
                p[0] = 3;
                p[1] = 2;
                p[2] = 1;
                continue;
            }
            if (b && x < box->width()) {
                const uint8_t* bp = b + 3 * x;
                if (bp[0] | bp[1] | bp[2]) {
                    p[0] = bp[0];
                    p[1] = bp[1];
                    p[2] = bp[2];
                    continue;
                }
            }
            if (g && x < glass->width()) {
                const uint8_t* gp = g + 3 * x;
                p[0] = static_cast<uint8_t>(std::min(255, p[0] + gp[0]));
                p[1] = static_cast<uint8_t>(std::min(255, p[1] + gp[1]));
                p[2] = static_cast<uint8_t>(std::min(255, p[2] + gp[2]));
            }
        }
    }
}

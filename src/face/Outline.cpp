#include "face/Outline.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

Bitmap24 deviceMask(const Bitmap24& mask, QSize size) {
    Bitmap24 out(std::max(1, size.width()), std::max(1, size.height()));
    if (!mask.isEmpty()) stretchNearest(mask, out, 0, 0, out.width(), out.height());
    return out;
}

namespace {
constexpr int kSamples = 4;  // per device pixel and axis

// Where one axis's samples read the mask: the two neighbouring mask pixels and the weight
// of the second, for each of the kSamples samples of each device pixel.
struct AxisSamples {
    std::vector<int> first, second;
    std::vector<float> weight;
    std::vector<int> low, high;  // per device pixel: the mask pixels any of its samples reads
};

AxisSamples axisSamples(int device, int maskSide) {
    AxisSamples a;
    const double step = double(maskSide) / device;
    a.first.resize(static_cast<size_t>(device) * kSamples);
    a.second.resize(a.first.size());
    a.weight.resize(a.first.size());
    a.low.resize(static_cast<size_t>(device));
    a.high.resize(static_cast<size_t>(device));
    for (int d = 0; d < device; ++d) {
        int low = maskSide, high = -1;
        for (int s = 0; s < kSamples; ++s) {
            // Mask pixels' centres lie at half coordinates: interpolated between them.
            const double at = (d + (s + 0.5) / kSamples) * step - 0.5;
            const int i0 = static_cast<int>(std::floor(at));
            const size_t k = static_cast<size_t>(d) * kSamples + s;
            a.first[k] = std::clamp(i0, 0, maskSide - 1);
            a.second[k] = std::clamp(i0 + 1, 0, maskSide - 1);
            a.weight[k] = static_cast<float>(at - i0);
            low = std::min(low, a.first[k]);
            high = std::max(high, a.second[k]);
        }
        a.low[static_cast<size_t>(d)] = low;
        a.high[static_cast<size_t>(d)] = high;
    }
    return a;
}
}  // namespace

std::vector<uint8_t> edgeAlpha(const Bitmap24& mask, const Bitmap24& holes) {
    const int W = holes.width(), H = holes.height();
    std::vector<uint8_t> alpha(static_cast<size_t>(std::max(0, W)) * std::max(0, H), 0);
    if (mask.isEmpty() || holes.isEmpty()) return alpha;
    const int mw = mask.width(), mh = mask.height();
    // 1 where the mask is the clock (black).
    std::vector<uint8_t> inside(static_cast<size_t>(mw) * mh);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) inside[static_cast<size_t>(y) * mw + x] = mask.isBlack(x, y);
    const auto in = [&](int x, int y) { return float(inside[static_cast<size_t>(y) * mw + x]); };
    const AxisSamples cols = axisSamples(W, mw), rows = axisSamples(H, mh);

    for (int y = 0; y < H; ++y) {
        const int r0 = rows.low[static_cast<size_t>(y)], r1 = rows.high[static_cast<size_t>(y)];
        for (int x = 0; x < W; ++x) {
            if (!holes.isBlack(x, y)) continue;  // a hole
            const int c0 = cols.low[static_cast<size_t>(x)], c1 = cols.high[static_cast<size_t>(x)];
            // Inside the outline every mask pixel the samples read is the clock's.
            bool all = true;
            for (int my = r0; my <= r1 && all; ++my)
                for (int mx = c0; mx <= c1 && all; ++mx) all = inside[static_cast<size_t>(my) * mw + mx] != 0;
            uint8_t& a = alpha[static_cast<size_t>(y) * W + x];
            if (all) {
                a = 255;
                continue;
            }
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                const size_t ky = static_cast<size_t>(y) * kSamples + sy;
                const int ya = rows.first[ky], yb = rows.second[ky];
                const float fy = rows.weight[ky];
                for (int sx = 0; sx < kSamples; ++sx) {
                    const size_t kx = static_cast<size_t>(x) * kSamples + sx;
                    const int xa = cols.first[kx], xb = cols.second[kx];
                    const float fx = cols.weight[kx];
                    const float top = in(xa, ya) + (in(xb, ya) - in(xa, ya)) * fx;
                    const float bottom = in(xa, yb) + (in(xb, yb) - in(xa, yb)) * fx;
                    if (top + (bottom - top) * fy >= 0.5f) ++covered;
                }
            }
            a = static_cast<uint8_t>((covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    }
    return alpha;
}

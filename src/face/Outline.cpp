/*
 * Gives the clock's shape a smooth edge at device size, with black in a mask meaning clock and
 * anything else a hole. outlineCoverage turns the mask into an alpha value per device pixel, and
 * smoothOutline reconciles it with a one-bit picture of the same shape, yielding the holes to
 * compose with and a list of fringe pixels that lack a colour of their own. fillFringe gives them
 * one after composeFace has run its pixel passes, so it has to be repeated for each face.
 */
#include "face/Outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/Canvas.h"

// Nearest-pixel stretching blends nothing, so a black and white mask stays black and white. Sides
// below 1 are raised to 1, and an empty mask is not stretched at all.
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

// Both sides must be above 0, which outlineCoverage checks first. For a mask side of 2 on 4 device
// pixels the step is 0.5, and the first sample of device pixel 1 lies at 1.125 * 0.5 - 0.5 =
// 0.0625: mask pixels 0 and 1, with weight 0.0625 for the second.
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
            // Rounds down, not toward zero, because samples near the start are negative: -0.4375
            // gives -1 and weight 0.5625. Both neighbours then clamp to pixel 0, so the weight has
            // no effect there.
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

std::vector<uint8_t> outlineCoverage(const Bitmap24& mask, QSize size) {
    const int W = std::max(0, size.width()), H = std::max(0, size.height());
    std::vector<uint8_t> alpha(static_cast<size_t>(W) * H, 0);
    if (mask.isEmpty() || alpha.empty()) return alpha;
    const int mw = mask.width(), mh = mask.height();
    // How much the clock (black) fills around each mask pixel: its inside smoothed over
    // its neighbours (1 2 1 each way), so that the half level runs through a staircase's
    // steps rather than along them: a round mask gives a round edge.
    std::vector<float> level(static_cast<size_t>(mw) * mh);
    {
        // Smooths across first, then down. On a straight edge the last black pixel gets (1 + 2 +
        // 0) / 4 = 0.75 and the first white one 0.25, so the half level stays on their border; a
        // lone black pixel falls to 0.25 and vanishes. Clamped coordinates repeat the border
        // pixels, so a clock that touches the mask's edge is not thinned there.
        std::vector<float> across(level.size());
        const auto at = [&](int x, int y) { return float(mask.isBlack(std::clamp(x, 0, mw - 1), std::clamp(y, 0, mh - 1))); };
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x)
                across[static_cast<size_t>(y) * mw + x] = (at(x - 1, y) + 2 * at(x, y) + at(x + 1, y)) / 4;
        const auto a = [&](int x, int y) { return across[static_cast<size_t>(std::clamp(y, 0, mh - 1)) * mw + x]; };
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x)
                level[static_cast<size_t>(y) * mw + x] = (a(x, y - 1) + 2 * a(x, y) + a(x, y + 1)) / 4;
    }
    const auto in = [&](int x, int y) { return level[static_cast<size_t>(y) * mw + x]; };
    const AxisSamples cols = axisSamples(W, mw), rows = axisSamples(H, mh);

    for (int y = 0; y < H; ++y) {
        const int r0 = rows.low[static_cast<size_t>(y)], r1 = rows.high[static_cast<size_t>(y)];
        for (int x = 0; x < W; ++x) {
            const int c0 = cols.low[static_cast<size_t>(x)], c1 = cols.high[static_cast<size_t>(x)];
            // Inside the outline every level the samples read is whole.
            bool all = true;
            // Only a shortcut: interpolating between levels of 1 gives 1, so all samples would
            // count anyway. Levels are sums of sixteenths, exact in float, so the comparison with
            // 1 is reliable.
            for (int my = r0; my <= r1 && all; ++my)
                for (int mx = c0; mx <= c1 && all; ++mx) all = level[static_cast<size_t>(my) * mw + mx] >= 1.0f;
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
                    // Interpolates along the upper and lower mask rows, then between the two
                    // results.
                    const float top = in(xa, ya) + (in(xb, ya) - in(xa, ya)) * fx;
                    const float bottom = in(xa, yb) + (in(xb, yb) - in(xa, yb)) * fx;
                    if (top + (bottom - top) * fy >= 0.5f) ++covered;
                }
            }
            // Rounds to the nearest step: 1 of 16 samples gives 16, 8 give 128 and 16 give 255.
            a = static_cast<uint8_t>((covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    }
    return alpha;
}

// The sizes come from `oneBit`, which must show the same shape at device size. A pixel with alpha
// 0 becomes a hole even where `oneBit` is black; one with alpha that is not black there becomes
// fringe or, failing that, a hole.
SmoothOutline smoothOutline(const Bitmap24& mask, const Bitmap24& oneBit) {
    const int W = oneBit.width(), H = oneBit.height();
    SmoothOutline out;
    out.alpha = outlineCoverage(mask, QSize(W, H));
    out.holes.setSize(std::max(1, W), std::max(1, H));
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && oneBit.isBlack(x, y); };
    for (int y = 0; y < H; ++y) {
        uint8_t* row = out.holes.row(y);
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            if (out.alpha[i] == 0) {
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0xFF;
                continue;
            }
            if (inside(x, y)) continue;
            // The nearest inside pixel: a side neighbour first, then a corner, then two away.
            int from = -1;
            // The first hit wins, so the right neighbour goes before the left one. With W = 10,
            // pixel (4, 3) has index 34 and takes 33 if only its left neighbour is inside.
            for (int reach = 1; reach <= 2 && from < 0; ++reach)
                for (const auto& [dx, dy] : {std::pair{reach, 0}, {-reach, 0}, {0, reach}, {0, -reach}, {reach, reach},
                                            {-reach, reach}, {reach, -reach}, {-reach, -reach}})
                    if (from < 0 && inside(x + dx, y + dy)) from = (y + dy) * W + x + dx;
            if (from < 0) {
                // There is no colour near enough to show, so the alpha is cleared along with
                // making the hole, keeping the two in step.
                out.alpha[i] = 0;
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0xFF;
                continue;
            }
            out.fringe.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(from)});
        }
    }
    return out;
}

// The indices were built for the outline's width, so the face must have that width: at 10 wide, 34
// is row 3, column 4. Sources are inside pixels and targets are not, so no copy reads an earlier
// one's result and the order is free.
void fillFringe(const std::vector<FringePixel>& fringe, Bitmap24& face) {
    const int W = face.width();
    if (W <= 0) return;
    const size_t count = static_cast<size_t>(W) * face.height();
    for (const FringePixel& f : fringe) {
        // Skips entries past the end of the face, including every entry when its height is 0.
        if (f.pixel >= count || f.from >= count) continue;
        std::memcpy(face.row(int(f.pixel / W)) + 3 * (f.pixel % W), face.row(int(f.from / W)) + 3 * (f.from % W), 3);
    }
}

#pragma once
#include <QSize>
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"

// The clock's outline at device pixels.

// The mask stretched to a face of `size` device pixels: each device pixel takes the mask
// pixel under it (non-black: a hole), so holes stay exact at every scale.
Bitmap24 deviceMask(const Bitmap24& mask, QSize size);

// How much of each device pixel of a face of `size` the clock covers (0..255, row by row).
// The mask is read as a smooth outline (its inside smoothed over neighbouring pixels,
// interpolated between their centres and cut at one half) and sampled 4 x 4 times per device
// pixel, so a denser mask gives a truer edge.
std::vector<uint8_t> outlineCoverage(const Bitmap24& mask, QSize size);

// A pixel of the smooth edge outside the one-bit outline, and the pixel inside it whose
// colour it shows (indices into the face's pixels, row by row).
struct FringePixel {
    uint32_t pixel, from;
};

// The outline of a window whose alpha channel a compositor blends: every pixel the clock
// covers in part is shown that opaque. Where such a pixel lies outside the one-bit outline
// (`oneBit`, deviceMask of the same mask at the face's size) it shows its inside neighbour's
// colour, never what the skin's pictures hold outside their outline.
struct SmoothOutline {
    Bitmap24 holes;               // non-black: no part of the pixel is the clock's
    std::vector<uint8_t> alpha;   // outlineCoverage
    std::vector<FringePixel> fringe;
};
SmoothOutline smoothOutline(const Bitmap24& mask, const Bitmap24& oneBit);

// Gives each fringe pixel of `face` its inside neighbour's colour.
void fillFringe(const std::vector<FringePixel>& fringe, Bitmap24& face);

#pragma once
#include <QSize>
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"

// The clock's outline at device pixels.

// The mask stretched to a face of `size` device pixels: each device pixel takes the mask
// pixel under it (non-black: a hole), so holes stay exact at every scale.
Bitmap24 deviceMask(const Bitmap24& mask, QSize size);

// How opaque each device pixel of a face of `size` is shown where a compositor blends the
// window's alpha channel (0..255, row by row). The mask is read as a smooth outline (its
// pixels' inside, interpolated between their centres and cut at one half) and sampled 4 x 4
// times per device pixel, so a denser mask gives a truer edge. Only the pixels that the
// one-bit outline of `holes` (deviceMask at `size`) shows are opaque at all: an edge pixel
// fades, a hole never shows what the skin has outside its outline.
std::vector<uint8_t> edgeAlpha(const Bitmap24& mask, const Bitmap24& holes);

#pragma once
#include <QRect>
#include <QSize>

#include "platform/Bitmap24.h"
#include "platform/CoverageCache.h"
#include "platform/WindowPort.h"

// The pixel passes over a composed face: the mask's holes, the box and the glass, the lens.
// Each works pixel by pixel, so it may run over parts of rows only.

// `runs`: the parts of rows to work on (columns [first, end) of row y); null: every row whole.
void maskPassRuns(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work,
                  const CoverageCache::Runs* runs);
void magnifierRuns(const Bitmap24& screen, const WindowRect& window, Bitmap24& work, double scale,
                   const CoverageCache::Runs* runs);

// Pixel pass: a non-black mask pixel becomes the key colour; else a non-black box pixel
// covers the face; else the glass pixel is added, each byte capped at 255. Layers smaller
// than the face act only where they have pixels.
void applyMaskPass(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work);

// The skin's own marks: every non-black pixel of the points layer is copied.
void copyPoints(const Bitmap24& points, Bitmap24& work);

// The lens: the screen behind the window, magnified 1.5 times around the window's centre,
// mixed one third into every non-black face pixel. Pixels of the key colour keep it, so
// holes stay holes; a pixel that shares only some bytes with the key is mixed whole (kept
// bytes would tint dark edges over a light desktop). An empty screen image leaves the face
// as it is.
// `scale` is the face's device pixels per screen pixel.
void applyMagnifier(const Bitmap24& screen, const WindowRect& window, Bitmap24& work, double scale = 1.0);

// The part of a screen of `screenSize` that applyMagnifier reads for a face of `faceSize`
// (device pixels) in `window`: the middle of the window, two thirds of the face across.
QRect magnifierSourceArea(const WindowRect& window, QSize faceSize, QSize screenSize, double scale = 1.0);

#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "options/ClockOptions.h"
#include "face/DialRect.h"
#include "face/HandPalette.h"
#include "face/Outline.h"
#include "face/PixelPasses.h"
#include "face/WorldTime.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/CoverageCache.h"
#include "platform/Random.h"
#include "platform/WindowPort.h"

class TextFitCache;

// What the pixel passes (mask, box, glass, lens) made of the last face, so that the next
// face runs them only where the picture before them changed: from one tick to the next that
// is the hands, the texts and the shimmer. Everything the passes read is kept and compared,
// so a changed layer, window place or desktop picture runs them over the whole face again.
struct FacePassCache {
    Bitmap24 before, after;  // the last face before and after the passes
    // The layers they read (their serials; 0: absent), as handed in.
    uint64_t mask = 0, box = 0, glass = 0;
    bool lens = false, densePictures = false;
    double scale = 1.0;
    WindowRect window;
    Bitmap24 lensSource;        // the part of the desktop picture the lens read
    uint64_t screen = 0;        // the desktop picture it was read from (its serial)
    int lensLeft = 0, lensTop = 0;
    bool valid = false;
    // The face these passes made last (its serial) and each row's span that the hands and
    // texts covered on it, when known: the next face, if nothing else changed, is made
    // only there.
    uint64_t output = 0;
    CoverageCache::RowSpans lastDrawn;
    bool lastDrawnKnown = false;
    // Where that face may differ from the one before it, when known (one run per row).
    CoverageCache::Runs changed;
    bool changedKnown = false;
};

// A layer stretched to the face's device pixels, with the picture (serial) and factor it was
// stretched from.
struct DeviceLayer {
    uint64_t from = 0;
    double factor = 0;
    Bitmap24 picture;
};

// The face's still part: the mech frame stretched over the face and the dial's marks (or
// the skin's own points), kept with everything it was drawn from. From one tick to the next
// only the texts and the hands are drawn over a copy of it.
struct FaceBaseCache {
    Bitmap24 base;
    uint64_t mech = 0, points = 0;  // the layers it was made from (serials; 0: absent)
    ClockOptions options;
    HandPalette palette;
    DialRect dial;
    double scale = 1.0;
    bool densePictures = false;
    bool valid = false;
    // The box, glass and points layers at the face's device pixels, when they are stretched.
    DeviceLayer deviceBox, deviceGlass, devicePoints;
};

// What one face tick reads. Layer pointers are null for absent layers.
struct FaceInputs {
    const ClockOptions* options = nullptr;
    const Bitmap24* mask = nullptr;
    const Bitmap24* mech = nullptr;
    const Bitmap24* glass = nullptr;
    const Bitmap24* box = nullptr;
    const Bitmap24* points = nullptr;
    DialRect dial;
    LocalDateTime now;
    IRandom* random = nullptr;
    QString ownerName;
    // The magnifier reads the screen behind the window.
    const Bitmap24* screen = nullptr;
    WindowRect window;
    // Fitted text sizes kept between ticks; optional.
    TextFitCache* textCache = nullptr;
    // The last face's pixel passes; optional. The face is the same with it or without.
    FacePassCache* passCache = nullptr;
    // The last face's still part; optional. The face is the same with it or without.
    FaceBaseCache* baseCache = nullptr;
    // The pixels the hands and texts covered before; optional. The face is the same with it
    // or without.
    CoverageCache* coverage = nullptr;
    // Device pixels per face pixel (the screen's device pixel ratio). Above 1 the face is
    // composed at device pixels: the skin's pictures and the mask stretched to that size,
    // marks, labels, texts and hands drawn at it. At 1 the face is the mask's size.
    double scale = 1.0;
    // The skin's pictures for dense screens are in use: glass, box and points hold two
    // pixels per face pixel (the mech frame is stretched either way).
    bool densePictures = false;
    // The holes at the face's device size (non-black: a hole), made once per mask and size
    // (deviceMask); the face is composed at its size. Null: `mask` is stretched each tick.
    const Bitmap24* holes = nullptr;
    // Pixels of a smooth edge outside the one-bit outline (smoothOutline): each shows its
    // inside neighbour's colour. Null: none.
    const std::vector<FringePixel>* fringe = nullptr;
};

// Composes one face into `work` (the mask's size times the scale) and returns the world time it used;
// the caller steps the statistics and the chimes with its ElapsedSeconds.
WorldTimeResult composeFace(const FaceInputs& in, Bitmap24& work);

#pragma once
#include <QSize>
#include <QString>
#include <memory>

#include "platform/Bitmap24.h"
#include "skins/ImageCache.h"

// What the loader has cost so far: how often it went to the disk for a frame and how
// many files it decoded. A cached frame costs neither.
struct SkinLoaderStats {
    long long diskLookups = 0;
    long long decodes = 0;
};
SkinLoaderStats& skinLoaderStats();

// A decoded frame, shared by the cache and the layer slots that show it.
using SkinFrame = std::shared_ptr<const Bitmap24>;

// Decodes the frame `name` (a path without extension): "name.bmp" if it exists and can
// be decoded, else "name.jpg". The file names are matched without regard to letter case,
// an exact match first. A file that exists but cannot be decoded counts as missing.
// `atLeast`: a frame that is stretched over the face need not be decoded larger than this;
// `crop`: a frame drawn pixel for pixel needs only its top-left part of this size (empty:
// full size; see ImageDecode).
bool loadSkinFrameFile(const QString& name, Bitmap24& out, QSize atLeast = QSize(), QSize crop = QSize());

// Loads one frame into a layer's slot through the cache. True: the slot holds the frame.
// False: no such frame, the slot is empty (null).
bool loadSkinImage(const QString& name, SkinFrame& slot, ImageCache& cache, QSize atLeast = QSize(),
                   QSize crop = QSize());

// Loads the frame `name` for a face composed from a skin's dense pictures (twice the mask's
// resolution): "name@2x" where the skin has it. Without it the plain frame stands in, doubled
// pixel for pixel when `readPixelForPixel` (a layer read at the face's own coordinates), as it
// is otherwise (a stretched one). `atLeast` and `crop` are the dense face's. False: neither exists.
bool loadDenseSkinImage(const QString& name, SkinFrame& slot, ImageCache& cache, bool readPixelForPixel,
                        QSize atLeast = QSize(), QSize crop = QSize());

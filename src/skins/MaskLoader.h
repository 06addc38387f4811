#pragma once
#include <QString>

#include "platform/Bitmap24.h"

constexpr int kFallbackMaskSize = 265;

// Loads "mask.bmp" of a skin folder (any letter case, an exact match first) into `mask`.
// When it cannot be loaded (missing, not a bitmap, damaged, absurdly large) the mask
// becomes 265 x 265 and all black: all face, so the clock can still be seen and
// right-clicked. Returns whether the file was loaded.
bool loadMask(const QString& skinFolder, Bitmap24& mask);

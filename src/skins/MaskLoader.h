#pragma once
#include <QSize>
#include <QString>

#include "platform/Bitmap24.h"

constexpr int kFallbackMaskSize = 265;
// A mask narrower or lower than this would make a clock too small to see or to click.
constexpr int kMinMaskSide = 16;

// The size of the largest screen: no mask may be larger than a screen can show. With no
// screen at all, the image caps.
QSize largestScreenSize();

// Loads "mask.bmp" of a skin folder (any letter case, an exact match first) into `mask`.
// When it cannot be used (missing, not a bitmap, damaged, under kMinMaskSide pixels on a
// side, wider or higher than `largest`) the mask becomes 265 x 265 and all black: all
// face, so the clock can still be seen and right-clicked. The size is checked in the file's
// header, before the image is read. Returns whether the file was loaded.
bool loadMask(const QString& skinFolder, Bitmap24& mask, QSize largest = largestScreenSize());

// The suffix of a skin's pictures for dense screens, at twice the resolution of the plain
// ones ("Mask@2x.bmp", "mech_0000@2x.jpg" ...), Qt's own naming.
inline constexpr char kDenseSuffix[] = "@2x";

// Loads "Mask@2x.bmp" of a skin folder into `dense` when it is exactly twice the size of
// `mask` (its plain mask) and no larger than twice `largest`. Otherwise `dense` is empty and
// the skin is shown from its plain pictures. Returns whether it was loaded.
bool loadDenseMask(const QString& skinFolder, const Bitmap24& mask, Bitmap24& dense, QSize largest = largestScreenSize());

#pragma once
#include <QString>
#include <memory>

#include "platform/Bitmap24.h"
#include "skins/ImageCache.h"

// The four animated layers of a skin, in the order their steps run.
enum class SkinLayer { mech = 0, glass = 1, box = 2, points = 3 };
constexpr int kSkinLayerCount = 4;

// The frame number each layer has reached: process-wide, -1 before the first step, and
// kept across skin switches so that two skins with the same frame count keep their phase.
int& FrameCounter(SkinLayer layer);
// Back to -1 for every layer (only a fresh process or a test starts over).
void resetFrameCounters();

// "mech_%04d" etc. inside the skin folder.
QString frameName(const QString& skinFolder, SkinLayer layer, int frame);

// Whether the layer has a second frame (0001, .bmp or .jpg, any letter case) to step to.
bool layerAnimates(const QString& skinFolder, SkinLayer layer);

// One frame step of a layer: the next frame, or frame 0000 when the sequence has ended.
void stepLayer(SkinLayer layer, const QString& skinFolder, ImageCache& cache, std::unique_ptr<Bitmap24>& slot);

// The face timer's interval for a skin folder: 200 ms when any layer has a frame 0001
// (".bmp" or ".jpg"), else 1000 ms. Frame 0000 alone counts as still.
int ChooseFaceInterval(const QString& skinFolder);

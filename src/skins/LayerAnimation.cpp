/*
 * Moves each layer through its numbered frames, using counters shared by the whole process.
 * stepLayer() finds the end of a sequence by failing to load the next frame, so no frame count is
 * stored.
 */
#include "skins/LayerAnimation.h"

#include <limits>

#include "platform/Files.h"
#include "skins/SkinImages.h"

namespace {
int counters[kSkinLayerCount] = {-1, -1, -1, -1};
const char* const kPrefixes[kSkinLayerCount] = {"mech_", "glass_", "box_", "points_"};
}  // namespace

int& FrameCounter(SkinLayer layer) { return counters[static_cast<int>(layer)]; }

void resetFrameCounters() {
    for (int& c : counters) c = -1;
}

QString frameName(const QString& skinFolder, SkinLayer layer, int frame) {
    // The folder must already end in a slash. Frame 7 of the first layer gives "mech_0007".
    return skinFolder + QString::fromLatin1(kPrefixes[static_cast<int>(layer)]) +
           QStringLiteral("%1").arg(frame, 4, 10, QLatin1Char('0'));
}

bool layerAnimates(const QString& skinFolder, SkinLayer layer) {
    const QString name = QString::fromLatin1(kPrefixes[static_cast<int>(layer)]) + QStringLiteral("0001");
    return Files::existsNoCase(skinFolder, name + QStringLiteral(".bmp")) ||
           Files::existsNoCase(skinFolder, name + QStringLiteral(".jpg"));
}

void stepLayer(SkinLayer layer, const QString& skinFolder, ImageCache& cache, std::unique_ptr<Bitmap24>& slot) {
    int& counter = FrameCounter(layer);
    // A counter that would overflow (years of stepping a skin with thousands of frames)
    // starts over rather than going negative.
    counter = counter == std::numeric_limits<int>::max() ? 0 : counter + 1;
    // With frames 0000 to 0002, the step after 2 tries 3, fails and shows 0. A gap in the numbers
    // ends the sequence in the same way.
    if (!LoadSkinImage(frameName(skinFolder, layer, counter), slot, cache)) {
        counter = 0;
        LoadSkinImage(frameName(skinFolder, layer, 0), slot, cache);
    }
}

int ChooseFaceInterval(const QString& skinFolder) {
    for (int l = 0; l < kSkinLayerCount; ++l)
        if (layerAnimates(skinFolder, static_cast<SkinLayer>(l))) return 200;
    return 1000;
}

#include "skins/LayerAnimator.h"

#include <new>

#include <QTimer>
#include <limits>

#include "platform/Files.h"
#include "platform/Logging.h"
#include "skins/SkinImages.h"

namespace {
const char* const kPrefixes[kSkinLayerCount] = {"mech_", "glass_", "box_", "points_"};
const char* const kTimerNames[kSkinLayerCount] = {"mechTimer", "glassTimer", "boxTimer", "pointsTimer"};
}  // namespace

QString frameName(const QString& skinFolder, SkinLayer layer, int frame) {
    return skinFolder + QString::fromLatin1(kPrefixes[static_cast<int>(layer)]) +
           QStringLiteral("%1").arg(frame, 4, 10, QLatin1Char('0'));
}

bool layerAnimates(const QString& skinFolder, SkinLayer layer) {
    const QString name = QString::fromLatin1(kPrefixes[static_cast<int>(layer)]) + QStringLiteral("0001");
    return Files::existsNoCase(skinFolder, name + QStringLiteral(".bmp")) ||
           Files::existsNoCase(skinFolder, name + QStringLiteral(".jpg"));
}

int faceIntervalFor(const QString& skinFolder) {
    for (int l = 0; l < kSkinLayerCount; ++l)
        if (layerAnimates(skinFolder, static_cast<SkinLayer>(l))) return 200;
    return 1000;
}

void stepLayer(SkinLayer layer, const QString& skinFolder, ImageCache& cache, int& counter,
               SkinFrame& slot, QSize faceSize, int density, int* kept) {
    // The mech frame is stretched over the face; the other layers are read pixel for pixel
    // at the face's coordinates, so only their top-left part of the face's size is used.
    const bool stretched = layer == SkinLayer::mech;
    const QSize atLeast = stretched ? faceSize * density : QSize();
    const QSize crop = stretched ? QSize() : faceSize * density;
    const auto load = [&](int frame) {
        const QString name = frameName(skinFolder, layer, frame);
        return density == 2 ? loadDenseSkinImage(name, slot, cache, !stretched, atLeast, crop)
                            : loadSkinImage(name, slot, cache, atLeast, crop);
    };
    const int limit = kept ? *kept : kAllFrames;
    // Not even a second frame could be kept: the layer shows what it has.
    if (limit < 2 && slot) return;
    const int refusedBefore = cache.refusals();
    // A counter that would overflow (years of stepping a skin with thousands of frames)
    // starts over rather than going negative.
    counter = counter == std::numeric_limits<int>::max() || counter + 1 >= limit ? 0 : counter + 1;
    const int tried = counter;
    if (!load(counter)) {
        counter = 0;
        load(0);
    }
    if (kept && *kept == kAllFrames && cache.refusals() > refusedBefore) {
        *kept = tried;
        qCDebug(lcSkins).nospace() << "the cache holds " << tried << " frames of " << frameName(skinFolder, layer, 0)
                                   << " and no more: the layer steps through these";
    }
}

LayerAnimator::LayerAnimator(QObject* parent) : QObject(parent) {
    for (int l = 0; l < kSkinLayerCount; ++l) {
        const auto layer = static_cast<SkinLayer>(l);
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(kTimerNames[l]));
        // Precise, as the face timer: in step with it they wake the program together.
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(kStepMs);
        connect(t, &QTimer::timeout, this, [this, layer] {
            if (layer == SkinLayer::mech) emit mechTimerTicked();
            step(layer);
        });
        timers_[static_cast<size_t>(l)] = t;
    }
}

void LayerAnimator::setSkinFolder(const QString& folder) {
    skinFolder_ = folder;
    kept_.fill(kAllFrames);
}

void LayerAnimator::dropFrames() {
    for (auto& f : frames_) f.reset();
    kept_.fill(kAllFrames);
}

void LayerAnimator::step(SkinLayer layer) {
    if (skinFolder_.isEmpty()) return;
    try {
        stepLayer(layer, skinFolder_, cache_, counters_[index(layer)], frames_[index(layer)], faceSize_, pictureDensity(),
                  &kept_[index(layer)]);
    } catch (const std::bad_alloc&) {
        // What the frames held is given back at once, so that the clock can go on.
        cache_.clear();
        dropFrames();
        emit outOfMemory();
    }
}

void LayerAnimator::setDensePicturesAvailable(bool available) { denseAvailable_ = available; }

void LayerAnimator::setDensePicturesWanted(bool wanted) {
    const int before = pictureDensity();
    denseWanted_ = wanted;
    if (pictureDensity() == before) return;
    kept_.fill(kAllFrames);
    // The frames shown now, from the other set: one step back, then the step to them.
    for (int l = 0; l < kSkinLayerCount; ++l) {
        int& counter = counters_[static_cast<size_t>(l)];
        if (counter < 0) continue;
        counter = counter == 0 ? -1 : counter - 1;
        step(static_cast<SkinLayer>(l));
    }
}

void LayerAnimator::stepAll() {
    for (int l = 0; l < kSkinLayerCount; ++l) step(static_cast<SkinLayer>(l));
}

void LayerAnimator::updateTimers(bool keepMechTimer) {
    // A layer with a single frame never changes, so its timer stays off: a still skin
    // wakes the program once a second rather than twenty-one times.
    for (int l = 0; l < kSkinLayerCount; ++l) {
        const auto layer = static_cast<SkinLayer>(l);
        const bool on = (layer == SkinLayer::mech && keepMechTimer) ||
                        (!skinFolder_.isEmpty() && layerAnimates(skinFolder_, layer));
        QTimer* t = timers_[index(layer)];
        if (t->isActive() != on) on ? t->start() : t->stop();
    }
}

void LayerAnimator::stopTimers() {
    for (QTimer* t : timers_) t->stop();
}

void LayerAnimator::restartRunningTimers() {
    for (QTimer* t : timers_)
        if (t->isActive()) t->start();
}

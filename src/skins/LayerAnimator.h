#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <limits>
#include <memory>

#include "platform/Bitmap24.h"
#include "skins/ImageCache.h"
#include "skins/SkinImages.h"

class QTimer;

// The four animated layers of a skin, in the order their steps run.
enum class SkinLayer { mech = 0, glass = 1, box = 2, points = 3 };
constexpr int kSkinLayerCount = 4;

// "mech_%04d" etc. inside the skin folder.
QString frameName(const QString& skinFolder, SkinLayer layer, int frame);

// Whether the layer has a second frame (0001, .bmp or .jpg, any letter case) to step to.
bool layerAnimates(const QString& skinFolder, SkinLayer layer);

// The face timer's interval for a skin folder: 200 ms when any layer has a frame 0001
// (".bmp" or ".jpg"), else 1000 ms. Frame 0000 alone counts as still.
int faceIntervalFor(const QString& skinFolder);

// One frame step of a layer: the next frame after `counter`, or frame 0000 when the
// sequence has ended. `counter` is -1 before the first step.
// `faceSize`: the size the face is composed at; a mech frame (stretched over the face)
// need not be decoded larger. The other layers are read pixel for pixel: only their top-left
// part of that size is decoded.
// `density` 2: the face is composed from the skin's dense pictures (loadDenseSkinImage).
// `kept` (optional): the number of the layer's frames the cache keeps, the frames it steps
// through. It starts at kAllFrames; the first frame the cache refuses ends the sequence there,
// so that a layer with more frames than the cache holds is not decoded again at every step.
// Below 2 the layer stays on the frame it shows.
constexpr int kAllFrames = std::numeric_limits<int>::max();
void stepLayer(SkinLayer layer, const QString& skinFolder, ImageCache& cache, int& counter,
               SkinFrame& slot, QSize faceSize = QSize(), int density = 1, int* kept = nullptr);

// The current frame of each layer of the current skin, the decoded frames it has seen and
// one timer per layer. A layer steps every 200 ms while its skin has a second frame for it;
// a still layer has no timer running. The frame numbers are kept across skin switches, so
// two skins with the same frame count keep their phase.
class LayerAnimator : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 200;

    explicit LayerAnimator(QObject* parent = nullptr);

    // The folder the frames come from; empty: no layer steps. Every layer may step through all
    // of the new folder's frames again.
    void setSkinFolder(const QString& folder);
    const QString& skinFolder() const { return skinFolder_; }
    // The size of the skin's mask, which the face is composed at.
    void setFaceSize(QSize size) { faceSize_ = size; }
    // Whether the skin has pictures for dense screens ("@2x", at twice the mask's resolution).
    // Set with the skin, before its first frames are stepped; loads nothing.
    void setDensePicturesAvailable(bool available);
    // Whether the face wants them (it is composed at 1.5 device pixels per mask pixel or
    // more). A change of the set in use loads each layer's current frame from the other set.
    void setDensePicturesWanted(bool wanted);
    bool densePicturesWanted() const { return denseWanted_; }
    // 2: the frames are the skin's dense pictures; 1: the plain ones.
    int pictureDensity() const { return denseAvailable_ && denseWanted_ ? 2 : 1; }

    // The layer's current frame, or null when it has none.
    const Bitmap24* frame(SkinLayer layer) const { return frames_[index(layer)].get(); }
    int frameNumber(SkinLayer layer) const { return counters_[index(layer)]; }
    void dropFrames();
    // Decoded frames of the current skin; emptied by every skin switch.
    ImageCache& cache() { return cache_; }

    void step(SkinLayer layer);
    // One step of every layer: mech, glass, box, points.
    void stepAll();

    // Runs the timers of the layers that animate. The mech timer also runs while
    // `keepMechTimer` is set: its tick carries the mousephobia check.
    void updateTimers(bool keepMechTimer);
    void stopTimers();
    // The running timers start their rhythm now: the face timer's turn, so that a step and
    // a face share one wake-up.
    void restartRunningTimers();
    QTimer* timer(SkinLayer layer) const { return timers_[index(layer)]; }

signals:
    // The mech timer ticked; its frame step follows.
    void mechTimerTicked();
    // A frame could not be decoded for want of memory: every frame is dropped, and the
    // skin should give way.
    void outOfMemory();

private:
    static size_t index(SkinLayer layer) { return static_cast<size_t>(layer); }

    QString skinFolder_;
    ImageCache cache_;
    QSize faceSize_;
    bool denseAvailable_ = false;
    bool denseWanted_ = false;
    std::array<SkinFrame, kSkinLayerCount> frames_;
    std::array<int, kSkinLayerCount> counters_{-1, -1, -1, -1};
    std::array<int, kSkinLayerCount> kept_{kAllFrames, kAllFrames, kAllFrames, kAllFrames};
    std::array<QTimer*, kSkinLayerCount> timers_{};
};

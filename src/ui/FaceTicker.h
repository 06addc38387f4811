#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <memory>

#include "face/DialMarks.h"
#include "face/FaceComposer.h"
#include "face/WorldTime.h"
#include "options/ClockModel.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/CoverageCache.h"
#include "platform/Random.h"
#include "platform/ScreenSource.h"
#include "platform/SoundPlayer.h"

class BehindClock;
class ClockWindow;
class LayerAnimator;
class QTimer;
class SkinInUse;

// The face tick: composes one face from the model, the skin's mask and frames, the time and
// (with the lens on) the picture behind the clock, rings the chimes and hands the face to the
// clock window. It only draws: it changes nothing of the model.
class FaceTicker : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        const ClockModel& model;
        const SkinInUse& skin;
        LayerAnimator& layers;
        ClockWindow& window;
        IClock& clock;
        IRandom& random;
        ISoundPlayer& sound;
        IScreenSource& screen;
    };
    explicit FaceTicker(Inputs in, QObject* parent = nullptr);
    ~FaceTicker() override;

    // The face timer runs (its interval follows the skin).
    void start();
    void stop();
    // Whether the face runs: started and not stopped.
    bool running() const { return phase_ == Phase::Running; }
    // One face now, outside the timer's rhythm (a new skin, a move with the lens on).
    void tick();
    void setOwnerName(const QString& name) { ownerName_ = name; }

    BehindClock& behind() const { return *behind_; }
    const Bitmap24& screenImage() const { return screenImage_; }
    const WorldTimeResult& lastWorldTime() const { return lastWorldTime_; }
    QTimer* timer() const { return timer_; }
    // The wall clock's milliseconds into the face timer's rhythm at which a tick is due: just
    // after the hands' second (or fifth of one) has turned, so that each tick shows a new one.
    static constexpr int kTickLeadMs = 3;
    // Milliseconds since the ticker was made (the lens's clock for settling areas).
    int64_t uptimeMs() const { return uptime_.elapsed(); }

signals:
    // A face was shown; its world time's elapsed seconds, for the statistics.
    void worldTimeAdvanced(int64_t elapsedSeconds);
    // The face could not be composed for want of memory; the skin should give way.
    void outOfMemory();

private:
    // A new skin sets the face's rhythm and the layers' timers; Mousephobia rides the mech
    // timer. Each once per change.
    void followOptions(const ClockOptions& before);
    // The timer's interval follows the skin, its phase kept when it stays.
    void followSkin();
    // A tick of the face timer, which keeps the timer on the wall clock's whole seconds.
    void timerTick();
    void alignToWallClock();
    void fitScreenImage();
    void followScreens();

    Inputs in_;
    QTimer* timer_;
    QTimer* aligner_;  // once, to the wall clock's next turn, where the timer drifted off it
    Bitmap24 screenImage_;  // what lies behind the clock, for the lens
    std::unique_ptr<BehindClock> behind_;
    QString ownerName_;
    WorldTimeResult lastWorldTime_;
    // What the face's accessible name last spoke of: the reading is formatted again only
    // when a second has passed or the dial changed, not at every tick.
    struct SpokenReading {
        int64_t elapsed = -1;
        double period = 0;
        int divisions = 0, markDivisions = 0;
        bool seconds = false;
        bool operator==(const SpokenReading&) const = default;
    } spoken_;
    TextFitCache textFitCache_;
    FacePassCache passCache_;
    FaceBaseCache baseCache_;
    Bitmap24 face_;  // the last face: the next one is drawn over it
    CoverageCache coverage_;
    struct Outline {
        uint64_t mask = 0;  // the mask the holes were made from (its serial)
        Bitmap24 holes;
        QSize device;
        bool alpha = false;
        SmoothOutline smooth;  // with `alpha`, for a face of the window's device size
    } outline_;
    // The holes (and, for a window with an alpha channel, the smooth edge) of a face of
    // `work` device pixels shown at `device`, made again only when the mask or a size changed.
    const Outline& outlineFor(const Bitmap24& mask, QSize work, QSize device);
    QElapsedTimer uptime_;
    bool chimeLatch_ = false;
    bool busy_ = false;
    // Before the start a face is drawn when asked (tick()); once stopped, never again.
    enum class Phase { NotStarted, Running, Stopped } phase_ = Phase::NotStarted;
};

#include "ui/FaceTicker.h"

#include <new>

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "face/Chimes.h"
#include "face/Outline.h"
#include "platform/DesktopSession.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"
#include "window/BehindClock.h"
#include "window/WindowGeometry.h"

FaceTicker::FaceTicker(Inputs in, QObject* parent)
    : QObject(parent), in_(in), timer_(new QTimer(this)), aligner_(new QTimer(this)) {
    uptime_.start();
    behind_ = std::make_unique<BehindClock>(in_.screen, screenImage_);
    // Precise: a coarse timer may fire up to 5 % off, which shows one second twice and skips
    // the next. A precise one keeps its phase, so it wakes the clock once per face and no more.
    timer_->setObjectName(QStringLiteral("faceTimer"));
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &FaceTicker::timerTick);
    aligner_->setObjectName(QStringLiteral("faceAlignTimer"));
    aligner_->setTimerType(Qt::PreciseTimer);
    aligner_->setSingleShot(true);
    connect(aligner_, &QTimer::timeout, this, [this] {
        if (phase_ != Phase::Running) return;
        timer_->start();
        in_.layers.restartRunningTimers();
        tick();
    });
    connect(&in_.window, &ClockWindow::aboutToCover, this,
            [this](const QRect& from, const QRect& to) { behind_->beforeMove(from, to, uptime_.elapsed()); });
    connect(&in_.model, &ClockModel::optionsChanged, this, &FaceTicker::followOptions);
    fitScreenImage();
    followScreens();
}

FaceTicker::~FaceTicker() = default;

void FaceTicker::start() {
    phase_ = Phase::Running;
    followSkin();
    timer_->start();
    alignToWallClock();
}

void FaceTicker::stop() {
    phase_ = Phase::Stopped;
    timer_->stop();
    aligner_->stop();
    screenImage_.clear();
}

void FaceTicker::followOptions(const ClockOptions& before) {
    const ClockOptions& now = in_.model.options();
    const bool newSkin = in_.model.newSkin();
    if (newSkin) followSkin();
    if (newSkin || now.MousePhobia != before.MousePhobia) {
        in_.layers.updateTimers(now.MousePhobia);
        // Layer timers just started run in step with the face from its next turn.
        if (phase_ == Phase::Running && !aligner_->isActive()) alignToWallClock();
    }
}

void FaceTicker::followSkin() {
    // setInterval restarts a running timer: only when the rhythm really changes.
    const int interval = faceIntervalFor(in_.skin.skinFolder());
    if (interval == timer_->interval()) return;
    timer_->setInterval(interval);
    if (phase_ == Phase::Running) alignToWallClock();
}

void FaceTicker::timerTick() {
    tick();
    // The timer keeps its phase on the monotonic clock; a wall clock set or slewed, a
    // suspend or a late tick moves it off the turn of the second: it is put back once.
    const int interval = timer_->interval();
    const int phase = int(QDateTime::currentMSecsSinceEpoch() % interval);
    if (phase > 4 * kTickLeadMs + 30 && !aligner_->isActive()) alignToWallClock();
}

void FaceTicker::alignToWallClock() {
    const int interval = timer_->interval();
    const int phase = int(QDateTime::currentMSecsSinceEpoch() % interval);
    aligner_->start((interval - phase + kTickLeadMs) % interval);
}

void FaceTicker::fitScreenImage() {
    // The picture behind the clock spans every screen, in Qt's coordinates, so that the lens
    // reads wherever the clock stands.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || phase_ == Phase::Stopped) return;
    const QRect desktop = screen->virtualGeometry();
    const int width = std::max(0, desktop.x() + desktop.width()), height = std::max(0, desktop.y() + desktop.height());
    if (width != screenImage_.width() || height != screenImage_.height()) screenImage_.setSize(width, height);
}

void FaceTicker::followScreens() {
    // Screens that come, go or change give a new picture; queued, so that it is sized once
    // the window system has settled the screens.
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::virtualGeometryChanged, this, &FaceTicker::fitScreenImage, Qt::QueuedConnection);
    };
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        QMetaObject::invokeMethod(this, &FaceTicker::fitScreenImage, Qt::QueuedConnection);
    });
    connect(app, &QGuiApplication::screenRemoved, this, &FaceTicker::fitScreenImage, Qt::QueuedConnection);
}

void FaceTicker::tick() {
    if (busy_ || phase_ == Phase::Stopped) return;
    busy_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{busy_};

    const ClockOptions& options = in_.model.options();
    FaceInputs in;
    in.options = &options;
    in.mask = &in_.skin.mask();
    in.dial = in_.skin.dialRect();
    in.now = in_.clock.now();
    in.random = &in_.random;
    in.ownerName = ownerName_;
    in.screen = &screenImage_;
    in.window = in_.window.geometry();
    in.textCache = &textFitCache_;
    in.passCache = &passCache_;
    in.baseCache = &baseCache_;
    in.coverage = &coverage_;

    // The face is composed at the window's device pixels: the screen's device pixel ratio
    // times an enlarging zoom (a smaller one is composed at the ratio and shown smaller).
    const double dpr = in_.window.devicePixelRatioF();
    const FaceView& view = *in_.window.faceView();
    const QSize device(std::max(1, qRound(view.width() * dpr)), std::max(1, qRound(view.height() * dpr)));
    const Bitmap24& plainMask = *in.mask;
    const bool enlarged = !plainMask.isEmpty() && view.width() > plainMask.width();
    in.scale = enlarged ? double(device.width()) / plainMask.width() : dpr;
    const QSize work = enlarged ? device
                                : QSize(std::max(1, int(std::lround(plainMask.width() * in.scale))),
                                        std::max(1, int(std::lround(plainMask.height() * in.scale))));
    // From 1.5 device pixels per mask pixel the skin's dense pictures ("@2x") are the source,
    // where it has them: the layers are loaded from that set before they are read.
    in_.layers.setDensePicturesWanted(in.scale >= 1.5 && in_.skin.hasDensePictures());
    in.densePictures = in_.layers.pictureDensity() == 2;
    in.mech = in_.layers.frame(SkinLayer::mech);
    in.glass = in_.layers.frame(SkinLayer::glass);
    in.box = in_.layers.frame(SkinLayer::box);
    in.points = in_.layers.frame(SkinLayer::points);
    // Every picture a face needs is made below: a want of memory anywhere in it ends this
    // tick, not the clock.
    try {
        if (!plainMask.isEmpty()) {
            const Outline& outline = outlineFor(in.densePictures ? in_.skin.denseMask() : plainMask, work, device);
            const bool smooth = outline.alpha && work == device;
            in.holes = smooth ? &outline.smooth.holes : &outline.holes;
            in.fringe = smooth ? &outline.smooth.fringe : nullptr;
        }

        // The lens reads what lies beneath the clock now, where the desktop allows it; a clock
        // the tray icon hid reads nothing.
        if (options.Magnifyer && in_.window.isVisible())
            behind_->refresh(in_.window.internalWinId(),
                             magnifierSourceArea(in.window, work, QSize(screenImage_.width(), screenImage_.height()), in.scale));

        const uint64_t shownLast = face_.serial();
        lastWorldTime_ = composeFace(in, face_);
        coverage_.endFace();
        soundChimes(options.Sounds, lastWorldTime_.ElapsedSeconds, chimeLatch_, in_.skin.skinFolder(), in_.sound);
        // The window compares only where the face changed, when that is known.
        in_.window.faceView()->present(face_, passCache_.changedKnown ? &passCache_.changed : nullptr, shownLast);
    } catch (const std::bad_alloc&) {
        // The pictures the last faces kept go; the window keeps its last face meanwhile.
        passCache_ = {};
        baseCache_ = {};
        coverage_.clear();
        face_.clear();
        outline_ = {};
        emit outOfMemory();
        return;
    }
    // Screen readers learn what the hands show, once for each new reading.
    const SpokenReading reading{lastWorldTime_.ElapsedSeconds, lastWorldTime_.CyclePeriod,
                                lastWorldTime_.CycleDivisions, lastWorldTime_.MarkDivisions, options.Seconds};
    if (!(reading == spoken_)) {
        spoken_ = reading;
        in_.window.faceView()->setAccessibleName(QStringLiteral("Orvanta clock face: ") +
                                                 dialReading(lastWorldTime_, options.Seconds));
    }
    emit worldTimeAdvanced(lastWorldTime_.ElapsedSeconds);
}

const FaceTicker::Outline& FaceTicker::outlineFor(const Bitmap24& mask, QSize work, QSize device) {
    FaceView& view = *in_.window.faceView();
    // Blended only while a compositor runs: one that ends leaves the window's alpha channel
    // unread, and the one-bit outline, opaque, is then the right one. The session's answer
    // is at most about a second old.
    IDesktopSession& session = in_.window.session();
    const bool alpha = view.holesTransparent() && (!session.isX11() || session.compositorRunning());
    const bool sameHoles = outline_.holes.width() == work.width() && outline_.holes.height() == work.height() &&
                           outline_.mask == mask.serial();
    if (sameHoles && outline_.device == device && outline_.alpha == alpha) return outline_;
    if (!sameHoles) {
        outline_.mask = mask.serial();
        outline_.holes = deviceMask(mask, work);
    }
    outline_.device = device;
    outline_.alpha = alpha;
    outline_.smooth = SmoothOutline();
    if (!alpha) {
        view.setEdgeAlpha({}, QSize());
    } else {
        // The edge is read from the densest mask the skin has, whichever set the face uses.
        const Bitmap24& dense = in_.skin.denseMask();
        const Bitmap24& finest = dense.isEmpty() ? in_.skin.mask() : dense;
        if (work == device) {
            outline_.smooth = smoothOutline(finest, outline_.holes);
            view.setEdgeAlpha(outline_.smooth.alpha, device);
        } else {
            // A face shown smaller than composed: its edge pixels fade, none is added.
            std::vector<uint8_t> coverage = outlineCoverage(finest, device);
            const Bitmap24 shown = deviceMask(mask, device);
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x)
                    if (!shown.isBlack(x, y)) coverage[static_cast<size_t>(y) * device.width() + x] = 0;
            view.setEdgeAlpha(std::move(coverage), device);
        }
    }
    return outline_;
}

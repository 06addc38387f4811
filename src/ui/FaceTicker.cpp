#include "ui/FaceTicker.h"

#include <new>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "face/Chimes.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinSwitcher.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"
#include "window/BehindClock.h"
#include "window/WindowGeometry.h"

FaceTicker::FaceTicker(Inputs in, QObject* parent)
    : QObject(parent), in_(in), timer_(new QTimer(this)) {
    uptime_.start();
    behind_ = std::make_unique<BehindClock>(in_.screen, screenImage_);
    timer_->setObjectName(QStringLiteral("faceTimer"));
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &FaceTicker::tick);
    connect(&in_.window, &ClockWindow::aboutToCover, this,
            [this](const QRect& from, const QRect& to) { behind_->beforeMove(from, to, uptime_.elapsed()); });
    fitScreenImage();
    followScreens();
}

FaceTicker::~FaceTicker() = default;

void FaceTicker::start() {
    stopped_ = false;
    followSkin();
    timer_->start();
}

void FaceTicker::stop() {
    stopped_ = true;
    timer_->stop();
    screenImage_.clear();
}

void FaceTicker::followSkin() {
    // setInterval restarts a running timer: only when the rhythm really changes.
    const int interval = faceIntervalFor(in_.skin.skinFolder());
    if (interval != timer_->interval()) timer_->setInterval(interval);
}

void FaceTicker::fitScreenImage() {
    // The picture behind the clock spans every screen, in Qt's coordinates, so that the lens
    // reads wherever the clock stands.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || stopped_) return;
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
    if (busy_ || stopped_) return;
    busy_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{busy_};

    const ClockOptions& options = in_.model.options();
    FaceInputs in;
    in.options = &options;
    in.mask = &in_.skin.mask();
    in.mech = in_.layers.frame(SkinLayer::mech);
    in.glass = in_.layers.frame(SkinLayer::glass);
    in.box = in_.layers.frame(SkinLayer::box);
    in.points = in_.layers.frame(SkinLayer::points);
    in.dial = in_.skin.dialRect();
    in.now = in_.clock.now();
    in.random = &in_.random;
    in.ownerName = ownerName_;
    in.screen = &screenImage_;
    in.window = in_.window.geometry();
    in.textCache = &textFitCache_;
    in.passCache = &passCache_;
    in.scale = in_.window.devicePixelRatioF();

    // The lens reads what lies beneath the clock now, where the desktop allows it; a clock
    // the tray icon hid reads nothing.
    if (options.Magnifyer && in_.window.isVisible()) {
        // The face is composed at device pixels, as composeFace sizes it.
        const auto device = [&](int n) { return in.scale == 1.0 ? n : std::max(1, int(std::lround(n * in.scale))); };
        behind_->refresh(in_.window.internalWinId(),
                         magnifierSourceArea(in.window, QSize(device(in.mask->width()), device(in.mask->height())),
                                             QSize(screenImage_.width(), screenImage_.height()), in.scale));
    }

    Bitmap24 face;
    try {
        lastWorldTime_ = composeFace(in, face);
        soundChimes(options.Sounds, lastWorldTime_.ElapsedSeconds, chimeLatch_, in_.skin.skinFolder(), in_.sound);
        in_.window.present(face);
    } catch (const std::bad_alloc&) {
        // The pictures the last faces kept go; the window keeps its last face meanwhile.
        passCache_ = {};
        emit outOfMemory();
        return;
    }
    // Screen readers learn what the face shows; the name changes only with the dial.
    if (lastWorldTime_.MarkDivisions != namedDivisions_) {
        namedDivisions_ = lastWorldTime_.MarkDivisions;
        in_.window.faceView()->setAccessibleName(
            QStringLiteral("Orvanta clock face: world time on a dial of %1 divisions").arg(namedDivisions_));
    }
    emit worldTimeAdvanced(lastWorldTime_.ElapsedSeconds);
}

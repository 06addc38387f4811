#include "ui/ClockVisibility.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QWindow>

#include "options/ClockModel.h"
#include "ui/ClockWindow.h"
#include "ui/FaceTicker.h"
#include "ui/TrayIcon.h"
#include "window/BehindClock.h"

ClockVisibility::ClockVisibility(ClockWindow& window, ClockModel& model, FaceTicker& ticker, QMenu& menu,
                                 QObject* parent)
    : QObject(parent), window_(window), model_(model), ticker_(ticker), menu_(menu) {
    connect(&model_, &ClockModel::clockShownChanged, this, &ClockVisibility::follow);
    // A manager's pull comes soon after the map or after the clock's own move back, but not
    // in step with the clock's ticks on a busy machine: the place is held until the window has
    // been shown and has stood this long without being pulled.
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(1500);
    connect(&holdTimer_, &QTimer::timeout, this, &ClockVisibility::releasePlace);
}

void ClockVisibility::toggle() { model_.setClockShown(!model_.clockShown()); }

void ClockVisibility::hide() { model_.setClockShown(false); }

void ClockVisibility::follow(bool shown) {
    const QRect area(window_.x(), window_.y(), window_.width(), window_.height());
    BehindClock& behind = ticker_.behind();
    const bool remap = wasHidden_;
    wasHidden_ = !shown;
    if (!shown) {
        window_.hide();
        behind.left(area, ticker_.uptimeMs());
    } else {
        // Asked before the window maps, so that the window system's change of how it keeps
        // the windows never shows on the clock; with the lens off, only when it is turned on.
        if (model_.options().Magnifyer) behind.goLive(window_.winId());
        // While the clock is away, its area shows what lies behind it.
        behind.beforeShow(area, ticker_.uptimeMs());
        const QPoint place = window_.pos();
        window_.show();
        window_.raise();
        window_.activateWindow();
        // A window manager may put a window it maps again elsewhere (xfwm4 pulls one that
        // reaches past the screen's edge onto it, also just after the map): until a face has
        // been shown on the mapped window, the clock goes back to its place at each such move.
        if (remap) holdPlace(place);
    }
}

void ClockVisibility::holdPlace(QPoint place) {
    QWindow* handle = window_.windowHandle();
    if (!handle) return;
    held_ = place;
    holdTimer_.stop();
    handle->installEventFilter(this);
}

void ClockVisibility::releasePlace() {
    if (!held_) return;
    held_.reset();
    holdTimer_.stop();
    if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
}

bool ClockVisibility::eventFilter(QObject* watched, QEvent* e) {
    if (held_ && watched == window_.windowHandle() && e->type() == QEvent::MouseButtonPress) {
        // The user takes the clock (a drag on the face): its place is theirs. A button still
        // held from elsewhere (the tray icon's click that showed the clock) is not theirs on it.
        releasePlace();
    } else if (held_ && watched == window_.windowHandle() &&
               (e->type() == QEvent::Move || e->type() == QEvent::Expose)) {
        QWindow* handle = window_.windowHandle();
        const QPoint place = *held_;
        const bool pulled = window_.isVisible() && handle->position() != place;
        if (pulled) {
            // After the event: Qt takes the manager's place first.
            QMetaObject::invokeMethod(this, [this, place] {
                if (held_ && window_.pos() != place) window_.move(place.x(), place.y());
            }, Qt::QueuedConnection);
        }
        // The time it must stand unpulled counts from its first exposure, and anew from each pull.
        if (handle->isExposed() && (pulled || !holdTimer_.isActive())) holdTimer_.start();
    }
    return QObject::eventFilter(watched, e);
}

void ClockVisibility::bringToView() {
    if (!model_.clockShown()) {
        model_.setClockShown(true);
        return;
    }
    window_.raise();
    window_.activateWindow();
}

ClockTrayIcon* ClockVisibility::makeTrayIcon() {
    if (tray_) return tray_;
    // Without a tray on the desktop the icon waits; Qt shows it once a tray appears.
    tray_ = new ClockTrayIcon(&menu_, this);
    connect(tray_, &ClockTrayIcon::clicked, this, &ClockVisibility::toggle);
    return tray_;
}

void ClockVisibility::removeTrayIcon() {
    if (tray_) tray_->icon()->hide();
}

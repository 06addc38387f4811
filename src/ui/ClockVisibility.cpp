#include "ui/ClockVisibility.h"

#include <QEvent>
#include <QGuiApplication>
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
    connect(&ticker_, &FaceTicker::worldTimeAdvanced, this, &ClockVisibility::releasePlace);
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
    held_ = Held{place, false};
    handle->installEventFilter(this);
}

void ClockVisibility::releasePlace() {
    if (!held_ || !held_->exposed) return;
    held_.reset();
    if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
}

bool ClockVisibility::eventFilter(QObject* watched, QEvent* e) {
    if (held_ && QGuiApplication::mouseButtons() != Qt::NoButton) {
        // The user takes the clock (a drag on the face): its place is theirs.
        held_->exposed = true;
        releasePlace();
    } else if (held_ && watched == window_.windowHandle() &&
               (e->type() == QEvent::Move || e->type() == QEvent::Expose)) {
        if (e->type() == QEvent::Expose && window_.windowHandle()->isExposed()) held_->exposed = true;
        const QPoint place = held_->place;
        if (window_.isVisible() && window_.windowHandle()->position() != place) {
            // After the event: Qt takes the manager's place first.
            QMetaObject::invokeMethod(this, [this, place] {
                if (held_ && window_.pos() != place) window_.move(place.x(), place.y());
            }, Qt::QueuedConnection);
        }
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

#include "ui/ClockVisibility.h"

#include <QSystemTrayIcon>

#include "options/ClockModel.h"
#include "ui/ClockWindow.h"
#include "ui/FaceTicker.h"
#include "ui/TrayIcon.h"
#include "window/BehindClock.h"

ClockVisibility::ClockVisibility(ClockWindow& window, ClockModel& model, FaceTicker& ticker, QMenu& menu,
                                 QObject* parent)
    : QObject(parent), window_(window), model_(model), ticker_(ticker), menu_(menu) {
    connect(&model_, &ClockModel::clockShownChanged, this, &ClockVisibility::follow);
}

void ClockVisibility::toggle() { model_.setClockShown(!model_.clockShown()); }

void ClockVisibility::hide() { model_.setClockShown(false); }

void ClockVisibility::follow(bool shown) {
    const QRect area(window_.x(), window_.y(), window_.width(), window_.height());
    BehindClock& behind = ticker_.behind();
    if (!shown) {
        window_.hide();
        behind.left(area, ticker_.uptimeMs());
    } else {
        // Asked before the window maps, so that the window system's change of how it keeps
        // the windows never shows on the clock; with the lens off, only when it is turned on.
        if (model_.options().Magnifyer) behind.goLive(window_.winId());
        // While the clock is away, its area shows what lies behind it.
        behind.beforeShow(area, ticker_.uptimeMs());
        window_.show();
        window_.raise();
        window_.activateWindow();
    }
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

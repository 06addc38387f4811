#include "window/Transparency.h"

#include <QTimer>
#include <algorithm>

namespace window {

int levelOpacity(int level) {
    // 30 % is 180, not 178.5 rounded: the table is the product's, not a formula.
    static constexpr int kOpacity[10] = {255, 230, 204, 180, 153, 127, 102, 76, 51, 25};
    return level >= 0 && level < 10 ? kOpacity[level] : 255;
}

AutoFade::AutoFade(IWindowPort& port, const ClockOptions& options, QObject* parent)
    : QObject(parent), port_(port), options_(options), delay_(new QTimer(this)), stepTimer_(new QTimer(this)) {
    delay_->setObjectName(QStringLiteral("fadeDelayTimer"));
    delay_->setTimerType(Qt::CoarseTimer);
    delay_->setSingleShot(true);
    delay_->setInterval(kDelayMs);
    connect(delay_, &QTimer::timeout, this, &AutoFade::delayElapsed);
    stepTimer_->setObjectName(QStringLiteral("fadeStepTimer"));
    stepTimer_->setTimerType(Qt::CoarseTimer);
    stepTimer_->setInterval(kStepMs);
    connect(stepTimer_, &QTimer::timeout, this, &AutoFade::step);
}

bool AutoFade::fading() const { return stepTimer_->isActive(); }

void AutoFade::applyLevel() {
    stopFade();
    port_.setOpacity(levelOpacity(options_.Transparency));
}

void AutoFade::mouseEnter(bool givenBack) {
    if (givenBack || !options_.AutoTransparency) return;
    delay_->stop();
    startFade(port_.opacity(), 255);
}

void AutoFade::mouseLeave(bool stillOver) {
    if (stillOver || !options_.AutoTransparency || options_.Transparency == 0) return;
    // A delay already running keeps its time.
    if (!delay_->isActive()) delay_->start();
}

void AutoFade::delayElapsed() {
    delay_->stop();
    // The first selected level among 10 % .. 90 % (only one is ever selected).
    const int level = options_.Transparency;
    // From where the window stands: a level chosen over the face is not flashed opaque first.
    startFade(port_.opacity(), level >= 1 && level <= 9 ? levelOpacity(level) : 255);
}

void AutoFade::startFade(int from, int to) {
    stopFade();
    target_ = to;
    port_.setOpacity(from);
    if (from != to) stepTimer_->start();
}

void AutoFade::step() {
    if (!fading()) return;  // a tick that outlived its fade
    const int now = port_.opacity();
    if (now == target_) {
        stopFade();
        return;
    }
    const int next = now < target_ ? std::min(now + kStepSize, target_) : std::max(now - kStepSize, target_);
    port_.setOpacity(next);
    if (next == target_) stopFade();
}

void AutoFade::stopFade() { stepTimer_->stop(); }

void AutoFade::stop() {
    delay_->stop();
    stopFade();
}

}  // namespace window

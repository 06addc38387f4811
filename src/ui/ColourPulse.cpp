#include "ui/ColourPulse.h"

#include <QTimer>

namespace {
QTimer* makeTimer(QObject* parent, const char* name, int intervalMs) {
    auto* t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setTimerType(Qt::CoarseTimer);
    t->setInterval(intervalMs);
    return t;
}
}  // namespace

ColourPulse::ColourPulse(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("colourPulse"));
    redBlueTimer_ = makeTimer(this, "pulseTimer", 200);
    connect(redBlueTimer_, &QTimer::timeout, this, &ColourPulse::onRedBlueTick);
    greenTimer_ = makeTimer(this, "greenPulseTimer", 300);
    connect(greenTimer_, &QTimer::timeout, this, [this] { stepPulse(green_, greenRising_); });
}

void ColourPulse::stepPulse(int32_t& level, bool& rising) {
    if (rising) {
        level += 12;
        if (level > 220) rising = false;
    } else {
        level -= 12;
        if (level <= 12) rising = true;
    }
}

void ColourPulse::start() {
    redBlueTimer_->start();
    greenTimer_->start();
}

void ColourPulse::stop() {
    redBlueTimer_->stop();
    greenTimer_->stop();
}

void ColourPulse::onRedBlueTick() {
    stepPulse(red_, redRising_);
    stepPulse(blue_, blueRising_);
    pulsed_ = true;
    emit stepped();
}

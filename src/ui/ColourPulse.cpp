#include "ui/ColourPulse.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <memory>

ColourPulse::ColourPulse(QObject* parent, std::function<int64_t()> monotonicMs)
    : QObject(parent), now_(std::move(monotonicMs)) {
    setObjectName(QStringLiteral("colourPulse"));
    if (!now_) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        now_ = [steady] { return steady->elapsed(); };
    }
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("pulseTimer"));
    // Precise: it keeps the phase that syncToWakeUp() gives it, where a coarse timer would drift
    // off the face's rhythm by up to 10 ms and wake the clock on its own again.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &ColourPulse::tick);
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
    ticks_ = 0;
    greenSteps_ = 0;
    lastTickAt_ = now_();
    timer_->start();
}

void ColourPulse::stop() {
    if (!timer_->isActive()) return;
    timer_->stop();
    // A green step may have fallen between the last tick and now (at most one: the gap is
    // shorter than its interval); it shows at the first tick after the next start.
    const int64_t since = std::clamp<int64_t>(now_() - lastTickAt_, 0, kTickMs - 1);
    stepGreenTo(greenStepsWithin(int64_t(ticks_) * kTickMs + since));
}

bool ColourPulse::isRunning() const { return timer_->isActive(); }

void ColourPulse::syncToWakeUp() {
    if (!timer_->isActive()) return;
    // Restarted either way, so that the rhythm goes on from here.
    timer_->start();
    if (now_() - lastTickAt_ >= kTickMs / 2) tick();
}

void ColourPulse::stepGreenTo(int steps) {
    for (; greenSteps_ < steps; ++greenSteps_) stepPulse(green_, greenRising_);
}

void ColourPulse::tick() {
    ++ticks_;
    lastTickAt_ = now_();
    // The 300 ms steps come first, one at the same moment included.
    stepGreenTo(greenStepsWithin(int64_t(ticks_) * kTickMs));
    stepPulse(red_, redRising_);
    stepPulse(blue_, blueRising_);
    pulsed_ = true;
    emit stepped();
}

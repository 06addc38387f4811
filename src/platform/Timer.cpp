/*
 * Wraps a coarse QTimer that itself repeats; a single shot is made by disabling it at its first
 * tick.
 */
#include "platform/Timer.h"

#include <QTimer>

Timer::Timer(int intervalMs, bool enabled, bool singleShot)
    : timer_(std::make_unique<QTimer>()), interval_(intervalMs), singleShot_(singleShot) {
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(interval_);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // Disabled before the handler runs, so a handler that calls setEnabled(true) gets another
        // tick.
        if (singleShot_) setEnabled(false);
        fire();
    });
    setEnabled(enabled);
}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    interval_ = ms;
    timer_->setInterval(ms);
    if (enabled_) timer_->start();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void Timer::fire() {
    if (handler_) handler_();
}

#pragma once
#include <QColor>
#include <QObject>
#include <cstdint>
#include <functional>

class QTimer;

// The information window's colour pulse: three levels that rise and fall, red and blue
// stepped every 200 ms, green every 300 ms. The warning line is drawn in (red, green, 0), the
// values in view in (0, green, blue).
// Green shows only at the next red and blue step, so one 200 ms timer does the work of both:
// each tick first takes the green steps that a 300 ms timer started with it would have taken
// by then (one that falls on the tick itself included), and a stop takes the one that fell
// since the last tick. The colours seen are those of two timers, at 5 wake-ups a second in
// place of 8.
// The timer is made stopped; the window runs it only while it is shown, and the levels go on
// from where they were, the rhythm from its start.
class ColourPulse : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;        // red and blue
    static constexpr int kGreenStepMs = 300;   // green

    // `monotonicMs` reads a monotonic clock in milliseconds (a steady clock unless given).
    explicit ColourPulse(QObject* parent = nullptr, std::function<int64_t()> monotonicMs = {});

    // One step of a pulse level: +12 while rising until above 220, -12 while falling until 12 or less.
    static void stepPulse(int32_t& level, bool& rising);

    void start();
    void stop();
    bool isRunning() const;

    // Another wake-up of the program (the face tick) takes the pulse along: a step due in the
    // second half of its interval is taken now, and the rhythm goes on from here; one just taken
    // restarts its interval from here. After one such call the pulse's steps fall on the other
    // wake-ups' rhythm where they meet, instead of a wake-up of their own a few milliseconds away.
    void syncToWakeUp();

    // False until the first red and blue step: until then the design colours stay.
    bool pulsed() const { return pulsed_; }
    QColor warningColour() const { return QColor(red_ & 0xFF, green_ & 0xFF, 0); }
    QColor valueColour() const { return QColor(0, green_ & 0xFF, blue_ & 0xFF); }

signals:
    // Red and blue stepped, and green caught up: the colours changed.
    void stepped();

private:
    void tick();
    // The green steps a 300 ms timer would have taken within `ms` of the start.
    static int greenStepsWithin(int64_t ms) { return static_cast<int>(ms / kGreenStepMs); }
    void stepGreenTo(int steps);

    std::function<int64_t()> now_;
    int32_t red_ = 0, green_ = 0, blue_ = 0;
    bool redRising_ = true, greenRising_ = true, blueRising_ = true;
    bool pulsed_ = false;
    int ticks_ = 0;            // red and blue steps since the start
    int greenSteps_ = 0;       // green steps since the start
    int64_t lastTickAt_ = 0;   // of the last step, or of the start
    QTimer* timer_ = nullptr;  // "pulseTimer", 200 ms
};

#pragma once
#include <QColor>
#include <QObject>
#include <cstdint>

class QTimer;

// The information window's colour pulse: three levels that rise and fall, red and blue on
// one 200 ms timer, green on its own 300 ms timer. The warning line is drawn in
// (red, green, 0), the values in view in (0, green, blue). The timers are made stopped;
// the window runs them only while it is shown, and the levels go on from where they were.
class ColourPulse : public QObject {
    Q_OBJECT
public:
    explicit ColourPulse(QObject* parent = nullptr);

    // One step of a pulse level: +12 while rising until above 220, -12 while falling until 12 or less.
    static void stepPulse(int32_t& level, bool& rising);

    void start();
    void stop();

    // False until the first red and blue tick: until then the design colours stay.
    bool pulsed() const { return pulsed_; }
    QColor warningColour() const { return QColor(red_ & 0xFF, green_ & 0xFF, 0); }
    QColor valueColour() const { return QColor(0, green_ & 0xFF, blue_ & 0xFF); }

signals:
    // Red and blue stepped (green alone changes no colour until then).
    void stepped();

private:
    void onRedBlueTick();

    int32_t red_ = 0, green_ = 0, blue_ = 0;
    bool redRising_ = true, greenRising_ = true, blueRising_ = true;
    bool pulsed_ = false;
    QTimer* redBlueTimer_ = nullptr;  // "pulseTimer", 200 ms
    QTimer* greenTimer_ = nullptr;    // "greenPulseTimer", 300 ms
};

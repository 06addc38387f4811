#pragma once
#include <QObject>

#include "options/ClockOptions.h"
#include "platform/WindowPort.h"

class QTimer;

namespace window {

// Window opacity of transparency level 0..9 ("No Transparency" .. "90%"); 255 for none.
int levelOpacity(int level);

// "Auto": opaque while the pointer is over the face, back to the chosen level three
// seconds after it left. Each fade is stepped by a timer of its own, so nothing runs
// a message loop inside another; a fade in progress is cut short by the opposite
// event, so the clock never stays see-through under the pointer.
class AutoFade : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepMs = 15;
    static constexpr int kStepSize = 12;  // 230 levels in about 300 ms
    static constexpr int kDelayMs = 3000;

    AutoFade(IWindowPort& port, const ClockOptions& options, QObject* parent = nullptr);

    // The level handler's window step: the chosen opacity at once, ending any fade.
    void applyLevel();
    // Our own popup menu takes the pointer from the face and gives it back without the
    // pointer moving: that leave (`stillOver`) is no leave and that enter (`givenBack`)
    // no arrival, so a level chosen from the menu over the face stays applied.
    void mouseEnter(bool givenBack = false);
    void mouseLeave(bool stillOver = false);
    // The three seconds after a leave have passed (the delay timer's tick).
    void delayElapsed();
    // One step of the fade in progress (the step timer's tick).
    void step();

    // No fade and no delay runs on (the program ends).
    void stop();

    bool fading() const;
    int fadeTarget() const { return target_; }
    QTimer* delayTimer() const { return delay_; }

private:
    void startFade(int from, int to);
    void stopFade();

    IWindowPort& port_;
    const ClockOptions& options_;
    QTimer* delay_;
    QTimer* stepTimer_;
    int target_ = 255;
};

}  // namespace window

#pragma once
#include "options/ClockOptions.h"
#include "platform/Timer.h"
#include "platform/WindowPort.h"

namespace window {

// Window opacity of transparency level 0..9 ("No Transparency" .. "90%"); 255 for none.
int levelOpacity(int level);

// "Auto": opaque while the pointer is over the face, back to the chosen level three
// seconds after it left. Each fade is stepped by a timer of its own, so nothing runs
// a message loop inside another; a fade in progress is cut short by the opposite
// event, so the clock never stays see-through under the pointer.
class AutoFade {
public:
    static constexpr int kStepMs = 15;
    static constexpr int kStepSize = 12;  // 230 levels in about 300 ms

    // `delay` is the 3 s one-shot timer (Timer6); its tick must call delayElapsed().
    AutoFade(IWindowPort& port, const ClockOptions& options, Timer& delay);

    // The level handler's window step: the chosen opacity at once, ending any fade.
    void applyLevel();
    // Our own popup menu takes the pointer from the face and gives it back without the
    // pointer moving: that leave (`stillOver`) is no leave and that enter (`givenBack`)
    // no arrival, so a level chosen from the menu over the face stays applied.
    void mouseEnter(bool givenBack = false);
    void mouseLeave(bool stillOver = false);
    void delayElapsed();
    // One step of the fade in progress (the step timer's tick).
    void step();

    bool fading() const { return stepTimer_.enabled(); }
    int fadeTarget() const { return target_; }
    Timer& stepTimer() { return stepTimer_; }

private:
    void startFade(int from, int to);
    void stopFade();

    IWindowPort& port_;
    const ClockOptions& options_;
    Timer& delay_;
    Timer stepTimer_{kStepMs, false};
    int target_ = 255;
};

}  // namespace window

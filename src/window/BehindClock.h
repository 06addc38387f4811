#pragma once
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"
#include "platform/ScreenSource.h"

// Keeps in a screen-sized image (ScreenImage) a picture of what lies behind the clock.
// A copy of the screen on X11 includes our own window, so the picture under the clock
// is taken while the clock is not there: its area just before it is shown, and each
// strip it is about to cover just before it moves or grows. The lens reads only the
// area under the clock, which no copy can refresh while the clock stands there, so
// nothing is copied on a face tick. The places it has just left are skipped for a
// moment, until the windows beneath have painted themselves again.
class BehindClock {
public:
    static constexpr int64_t kSettleMs = 600;

    BehindClock(IScreenSource& source, Bitmap24& image) : source_(source), image_(image) {}

    // The clock is about to be shown at `window`: keep what that area shows now.
    void beforeShow(const QRect& window, int64_t nowMs);
    // The clock at `from` is about to move to or grow into `to`: keep what `to` shows now.
    void beforeMove(const QRect& from, const QRect& to, int64_t nowMs);
    // The clock leaves the screen (hidden); its area shows old pixels for a moment.
    void left(const QRect& from, int64_t nowMs);

    // Pixels copied into the picture by the last grab (for the cost measure).
    int64_t lastCopied() const { return lastCopied_; }

private:
    QRegion settling(int64_t nowMs);
    void copy(const QRegion& region);

    IScreenSource& source_;
    Bitmap24& image_;
    struct Left {
        QRect rect;
        int64_t at;
    };
    std::vector<Left> left_;
    int64_t lastCopied_ = 0;
};

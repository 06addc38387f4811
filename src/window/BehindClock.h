#pragma once
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"
#include "platform/ScreenSource.h"

// Keeps in a screen-sized image (ScreenImage) a picture of what lies behind the clock.
// Where the desktop lets us read what lies beneath our window (X11 with the Composite
// extension), the area the lens reads is read afresh on every face tick. Elsewhere the
// clock keeps to pictures taken while it is not there, as a copy of the screen includes our
// own window: its area just before it is shown, and each strip it is about to cover just
// before it moves or grows. Places it has just left are skipped for a moment, until the
// windows beneath have painted themselves again.
class BehindClock {
public:
    static constexpr int64_t kSettleMs = 600;

    BehindClock(IScreenSource& source, Bitmap24& image) : source_(source), image_(image) {}

    // Reads live from now on where the desktop allows it (asked once, for our top-level
    // window `window`); else keeps to the pictures and says so once. True when live.
    bool goLive(quintptr window);
    // A face tick with the lens on: `area` is read afresh beneath `window` when live.
    void refresh(quintptr window, const QRect& area);
    bool live() const { return route_ == Route::Live; }

    // The clock is about to be shown at `window`: keep what that area shows now (not needed live).
    void beforeShow(const QRect& window, int64_t nowMs);
    // The clock at `from` is about to move to or grow into `to`: keep what `to` shows now.
    void beforeMove(const QRect& from, const QRect& to, int64_t nowMs);
    // The clock leaves the screen (hidden); its area shows old pixels for a moment.
    void left(const QRect& from, int64_t nowMs);

    // Pixels copied into the picture by the last grab (for the cost measure).
    int64_t lastCopied() const { return lastCopied_; }

private:
    enum class Route { Untried, Live, Pictures };
    void fallBack();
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
    Route route_ = Route::Untried;
};

/*
 * Fills an image with the desktop behind the clock by one of two routes. The first goLive() with a
 * real window chooses: live, where refresh() reads beneath the window, or pictures, where copy()
 * grabs the screen; a live read that becomes unavailable switches to pictures for good. Until the
 * choice is made, pictures are taken too.
 */
#include "window/BehindClock.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/Logging.h"

bool BehindClock::goLive(quintptr window) {
    // Without a window of ours there is nothing to read beneath yet.
    if (route_ == Route::Untried && window) {
        if (source_.canReadBeneath(window))
            route_ = Route::Live;
        else
            fallBack();
    }
    return route_ == Route::Live;
}

void BehindClock::refresh(quintptr window, const QRect& area) {
    if (!goLive(window)) return;
    if (source_.readBeneath(window, area, image_) == BeneathRead::Unavailable) fallBack();
}

void BehindClock::fallBack() {
    route_ = Route::Pictures;
    qCInfo(lcDesktop).noquote() << "The lens shows the desktop as it was when the clock last moved:"
                                << source_.whyUnavailable();
}

void BehindClock::beforeShow(const QRect& window, int64_t nowMs) {
    if (route_ == Route::Live) return;
    copy(QRegion(window) - settling(nowMs));
}

void BehindClock::beforeMove(const QRect& from, const QRect& to, int64_t nowMs) {
    if (from == to || route_ == Route::Live) return;
    // Only newly covered ground is copied: a clock 100 wide moving 10 to the right needs just the
    // strip of 10, as `from` still shows the clock itself.
    copy(QRegion(to) - QRegion(from) - settling(nowMs));
    left(from, nowMs);
}

void BehindClock::left(const QRect& from, int64_t nowMs) {
    if (!from.isEmpty() && route_ != Route::Live) left_.push_back({from, nowMs});
}

QRegion BehindClock::settling(int64_t nowMs) {
    std::erase_if(left_, [&](const Left& l) { return nowMs - l.at >= kSettleMs; });
    QRegion r;
    for (const Left& l : left_) r += l.rect;
    return r;
}

void BehindClock::copy(const QRegion& wanted) {
    // Reset before the early returns, so an empty region or a failed grab counts as 0 pixels.
    lastCopied_ = 0;
    const QRegion region = wanted & QRect(0, 0, image_.width(), image_.height());
    if (region.isEmpty()) return;
    const QRect box = region.boundingRect();
    QImage shot = source_.grab(box);
    if (shot.isNull()) return;
    if (shot.format() != QImage::Format_BGR888) shot = shot.convertToFormat(QImage::Format_BGR888);
    for (const QRect& r : region) {
        // The grab may be smaller than the box asked for; rows and columns beyond it must not be
        // read.
        const QRect part = r & QRect(box.topLeft(), shot.size());
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar* src = shot.constScanLine(y - box.top()) + 3 * (part.left() - box.left());
            std::memcpy(image_.row(y) + 3 * part.left(), src, 3 * static_cast<size_t>(part.width()));
        }
        lastCopied_ += static_cast<int64_t>(part.width()) * part.height();
    }
}

/*
 * Keeps the covered pixels of strokes as runs and paints them into a 24-bit bitmap. A stroke
 * missing from the cache is drawn on the scratch picture, read back as runs and kept; find()
 * returns it on later faces. Each fill is recorded by pointer into the kept runs, so the record
 * has to be emptied before entries are dropped. A face goes from beginDrawing() through the fills,
 * then fillDeferred() if they wait, to endFace().
 */
#include "platform/CoverageCache.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

size_t CoverageCache::KeyHash::operator()(const Key& k) const noexcept {
    // Takes in the same fields as the defaulted operator==, so equal keys hash alike; a field
    // added to Key belongs here too.
    return qHashMulti(0, int(k.kind), k.a, k.b, k.c, k.d, k.width, k.text, k.family, k.points, k.bold);
}

QPainter& CoverageCache::scratch(QSize size, qreal scale) {
    if (scratch_.size() != size || scratch_.devicePixelRatio() != scale) {
        // The painter must let go of the picture before it is replaced, and the fills go before
        // the runs they point at.
        if (painter_.isActive()) painter_.end();
        fills_.clear();
        entries_.clear();
        // Zeroed pages from the system, made resident only where strokes are drawn: on a
        // screen-sized face the scratch costs the hands' and texts' rows, not the screen.
        const size_t bytes = 4 * static_cast<size_t>(std::max(0, size.width())) * static_cast<size_t>(std::max(0, size.height()));
        void* pixels = bytes ? std::calloc(bytes, 1) : nullptr;
        if (bytes && !pixels) throw std::bad_alloc();
        // QImage uses the buffer without copying it, and its cleanup function frees it with the
        // last reference.
        scratch_ = pixels ? QImage(static_cast<uchar*>(pixels), size.width(), size.height(), 4 * size.width(),
                                   QImage::Format_ARGB32_Premultiplied, [](void* p) { std::free(p); }, pixels)
                          : QImage();
        scratch_.setDevicePixelRatio(scale);
    }
    if (!painter_.isActive()) {
        painter_.begin(&scratch_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
    }
    return painter_;
}

const CoverageCache::Runs* CoverageCache::find(const Key& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUse = face_;
    return &it->second.runs;
}

namespace {
void fillRuns(Bitmap24& target, const CoverageCache::Runs& runs, uint32_t colour, QPoint by) {
    // Red comes first in memory: 0x112233 gives the bytes 11, 22, 33, and the top byte is ignored.
    const uint8_t bytes[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    const int w = target.width(), h = target.height();
    for (const CoverageCache::Run& r : runs) {
        const int y = r.y + by.y();
        // Clips after the move: in a target 100 wide, [95, 103) moved by 2 becomes [97, 100).
        const int first = std::max(0, r.first + by.x()), end = std::min(w, r.end + by.x());
        if (y < 0 || y >= h || first >= end) continue;
        uint8_t* p = target.row(y) + 3 * first;
        for (int x = first; x < end; ++x, p += 3) {
            p[0] = bytes[0];
            p[1] = bytes[1];
            p[2] = bytes[2];
        }
    }
}
}  // namespace

void CoverageCache::beginDrawing(bool deferred) {
    fills_.clear();
    deferred_ = deferred;
    complete_ = true;
}

void CoverageCache::fill(Bitmap24& target, const Runs& runs, uint32_t colour, QPoint by) {
    // Recorded even when painted at once, since widen() reads the record in both modes.
    fills_.push_back({&runs, colour, by});
    if (!deferred_) fillRuns(target, runs, colour, by);
}

void CoverageCache::fillDeferred(Bitmap24& target) {
    if (!deferred_) return;
    for (const Fill& f : fills_) fillRuns(target, *f.runs, f.colour, f.by);
    // Fills made from here on paint at once, and a second call does nothing.
    deferred_ = false;
}

void CoverageCache::widen(RowSpans& spans, int width) const {
    const int height = static_cast<int>(spans.size());
    for (const Fill& f : fills_)
        for (const Run& r : *f.runs) {
            const int y = r.y + f.by.y();
            const int first = std::max(0, r.first + f.by.x()), end = std::min(width, r.end + f.by.x());
            if (y < 0 || y >= height || first >= end) continue;
            Span& s = spans[static_cast<size_t>(y)];
            if (s.first >= s.end) {
                s = {first, end};
            } else {
                s.first = std::min(s.first, first);
                s.end = std::max(s.end, end);
            }
        }
}

void CoverageCache::endFace() {
    // The record points into the kept runs: it ends with the face.
    fills_.clear();
    deferred_ = false;
    // The second hand comes back to a place once a minute: what was not used for two
    // minutes goes, once there is enough of it to matter.
    constexpr uint64_t kKeptFaces = 120;
    constexpr size_t kFew = 256;
    const uint64_t oldest = face_ > kKeptFaces ? face_ - kKeptFaces : 0;
    // At face 352 the limit is 232: a stroke last used at 231 goes, one used at 232 stays. Looking
    // only every 32nd face spares the others the walk.
    if (entries_.size() > kFew && face_ % 32 == 0) std::erase_if(entries_, [oldest](const auto& e) { return e.second.lastUse < oldest; });
    ++face_;
}

void CoverageCache::clear() {
    if (painter_.isActive()) painter_.end();
    fills_.clear();
    entries_.clear();
    scratch_ = QImage();
    deferred_ = false;
    complete_ = true;
}

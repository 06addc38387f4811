#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Bitmap24.h"

// The pixels a canvas's lines and texts cover, kept from one face to the next: drawn with
// antialiasing off, a line or a text covers the same pixels whatever their colour, so a
// stroke seen before is drawn again by filling its runs, with no painter, no shaping and
// no rasterising. From one second to the next the hands mostly stand where they stood a
// minute or a few seconds ago, and the owner's name never moves.
//
// It also records what a canvas drew through it, so that the face knows which pixels the
// hands and texts cover; deferred, the fills wait until the pixels under them are ready.
class CoverageCache {
public:
    // One row's covered columns [first, end), device pixels.
    struct Run {
        int y = 0, first = 0, end = 0;
    };
    using Runs = std::vector<Run>;
    // Per row of a picture: the columns [first, end) that hold all of something; none when
    // first >= end.
    struct Span {
        int first = 0, end = 0;
    };
    using RowSpans = std::vector<Span>;

    // Starts recording what canvases draw through the cache; `deferred`: their fills wait
    // for fillDeferred().
    void beginDrawing(bool deferred);
    // Whether everything drawn since beginDrawing went through the cache (a fill or an
    // ellipse does not: the painter draws it at once, and the record is incomplete).
    bool complete() const { return complete_; }
    // Widens each row's span (`spans` has one per row of a target `width` wide) to hold
    // everything drawn since beginDrawing.
    void widen(RowSpans& spans, int width) const;
    // Fills what waits, in the order it was drawn.
    void fillDeferred(Bitmap24& target);

    // Ends one face: strokes not used for a while are forgotten, so that the time texts of
    // past seconds do not pile up.
    void endFace();
    // Forgets everything, the scratch picture too (for a want of memory).
    void clear();

private:
    friend class Canvas;
    struct Key {
        // A text is kept for its place, or for any place where its pixels move with it
        // (whole device pixels per unit, nothing cut off at the edges).
        enum class Kind : uint8_t { Line, Text, MovableText } kind = Kind::Line;
        int a = 0, b = 0, c = 0, d = 0, width = 0;
        QString text;
        QString family;
        int points = 0;
        bool bold = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Runs runs;
        uint64_t lastUse = 0;
    };

    // The runs kept for a stroke, or null.
    const Runs* find(const Key& key);
    // Draws a stroke on the scratch picture (`draw` paints it with the painter handed in and
    // returns the device pixels it can touch) and keeps its runs, moved by -origin.
    template <typename Draw>
    const Runs& draw(const Key& key, QPoint origin, Draw draw);
    // Fills the runs, moved by `by`, with the colour (now, or when the fills are deferred,
    // at fillDeferred) and records them.
    void fill(Bitmap24& target, const Runs& runs, uint32_t colour, QPoint by);
    // Prepares the scratch picture for a target of this size and scale; a new size or scale
    // forgets every stroke.
    QPainter& scratch(QSize size, qreal scale);

    // A node map: the runs stay where they are while others come, so fills may point at them.
    std::unordered_map<Key, Entry, KeyHash> entries_;
    QImage scratch_;
    QPainter painter_;
    uint64_t face_ = 1;
    struct Fill {
        const Runs* runs;
        uint32_t colour;
        QPoint by;
    };
    std::vector<Fill> fills_;
    bool deferred_ = false;
    bool complete_ = true;
};

template <typename Draw>
const CoverageCache::Runs& CoverageCache::draw(const Key& key, QPoint origin, Draw draw) {
    Entry entry;
    const QRect bounds = draw(painter_) & scratch_.rect();
    // Every covered pixel is opaque on the cleared scratch; it is cleared again where it
    // was read, so that the next stroke starts on nothing.
    uchar* const bits = scratch_.bits();
    const qsizetype stride = scratch_.bytesPerLine();
    const int end = bounds.right() + 1;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto* px = reinterpret_cast<uint32_t*>(bits + y * stride);
        int x = bounds.left();
        while (x < end) {
            // The box is drawn generously and a stroke is thin: blank pixels are passed over
            // eight at a time.
            while (x + 8 <= end &&
                   (px[x] | px[x + 1] | px[x + 2] | px[x + 3] | px[x + 4] | px[x + 5] | px[x + 6] | px[x + 7]) == 0)
                x += 8;
            while (x < end && px[x] == 0) ++x;
            const int first = x;
            while (x < end && px[x] != 0) px[x++] = 0;
            if (x > first) entry.runs.push_back({y - origin.y(), first - origin.x(), x - origin.x()});
        }
    }
    entry.lastUse = face_;
    return entries_.insert_or_assign(key, std::move(entry)).first->second.runs;
}

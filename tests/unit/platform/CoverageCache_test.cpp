#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CoverageCache.h"

namespace {

Bitmap24 background(int w, int h) {
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, colourValue(x * 3, y * 5, 90));
    return b;
}

}  // namespace

// A line or a text drawn from the pixels it covered before is the one the painter draws:
// at whole and fractional scales, a text moved to a new place (and cut off at an edge
// there, or first seen cut off), the same stroke in another colour, tall lines drawn in
// bands. After each stroke the record of what was drawn holds every changed pixel.
TEST(CoverageCache, StrokesFromTheCacheAreThePaintersOwn) {
    using Stroke = std::function<void(Canvas&)>;
    const auto text = [](int x, int y, QString t, uint32_t colour, int points) {
        return [=](Canvas& c) {
            c.setBrushStyle(Canvas::BrushStyle::Clear);
            c.setFontBold(true);
            c.setFontSize(points);
            c.setFontColour(colour);
            c.textOut(x, y, t);
        };
    };
    const auto line = [](int x0, int y0, int x1, int y1, int width, uint32_t colour) {
        return [=](Canvas& c) {
            c.setPen(colour, width);
            c.moveTo(x0, y0);
            c.lineTo(x1, y1);
        };
    };
    const std::vector<Stroke> strokes = {
        text(20, 30, QStringLiteral("10:30:15"), 0, 11),
        text(19, 29, QStringLiteral("10:30:15"), colourValue(255, 255, 0), 11),  // its shadow's text
        text(-6, 2, QStringLiteral("10:30:15"), colourValue(0, 0, 200), 11),     // moved, cut off
        text(-6, 2, QStringLiteral("Ada"), 0, 9),                                // first seen cut off
        text(40, 70, QStringLiteral("Ada"), colourValue(9, 9, 9), 9),
        text(-6, 2, QStringLiteral("Ada"), colourValue(200, 0, 0), 9),
        line(60, 60, 60, 2, 3, colourValue(0, 200, 0)),
        line(60, 60, 118, 100, 7, colourValue(0, 0, 200)),
        line(60, 60, 60, 2, 3, colourValue(250, 50, 50)),  // again, another colour
        line(2, 0, 100, 118, 1, colourValue(1, 2, 3)),     // taller than a band
    };
    for (double scale : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int size = static_cast<int>(120 * scale);
        CoverageCache cache;
        Bitmap24 painted = background(size, size), cached = painted;
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < strokes.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", stroke " << i);
                const Bitmap24 before = cached;
                {
                    Canvas plain(painted, scale);
                    strokes[i](plain);
                }
                cache.beginDrawing(false);
                {
                    Canvas fromCache(cached, scale, &cache);
                    strokes[i](fromCache);
                }
                ASSERT_EQ(cached, painted);
                ASSERT_TRUE(cache.complete());
                CoverageCache::RowSpans spans(static_cast<size_t>(size));
                cache.widen(spans, size);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        if (cached.pixel(x, y) == before.pixel(x, y)) continue;
                        ASSERT_TRUE(x >= spans[size_t(y)].first && x < spans[size_t(y)].end) << x << "," << y;
                    }
                cache.endFace();
            }
    }
}

// Deferred, the strokes wait until the caller has the pixels under them ready; what the
// cache cannot draw (an ellipse) is drawn at once and makes the record incomplete.
TEST(CoverageCache, DeferredFillsWaitAndOtherDrawingIsNoted) {
    CoverageCache cache;
    Bitmap24 face = background(50, 50);
    const Bitmap24 untouched = face;
    cache.beginDrawing(true);
    {
        Canvas canvas(face, 1.0, &cache);
        canvas.setPen(colourValue(200, 0, 0), 3);
        canvas.moveTo(5, 5);
        canvas.lineTo(40, 40);
    }
    EXPECT_EQ(face, untouched);
    EXPECT_TRUE(cache.complete());
    cache.fillDeferred(face);
    EXPECT_EQ(face.pixel(20, 20), colourValue(200, 0, 0));

    cache.beginDrawing(false);
    {
        Canvas canvas(face, 1.0, &cache);
        canvas.setBrush(colourValue(0, 0, 200));
        canvas.ellipse(10, 10, 30, 30);
    }
    EXPECT_FALSE(cache.complete());
    EXPECT_EQ(face.pixel(20, 20), colourValue(0, 0, 200));
}

#include <gtest/gtest.h>

#include "FaceSupport.h"
#include "face/DialMarks.h"
#include "platform/Canvas.h"

using namespace facetest;

namespace {

std::vector<int> majorsOf(const std::vector<MarkPlace>& places) {
    std::vector<int> ks;
    for (const MarkPlace& p : places)
        if (p.major) ks.push_back(p.k);
    return ks;
}

const MarkPlace& placeOf(const std::vector<MarkPlace>& places, int k) {
    for (const MarkPlace& p : places)
        if (p.k == k && (k != 0 || &p == &places.front())) return p;
    throw std::runtime_error("no such place");
}

Bitmap24 composeMarks(const ClockOptions& o, int size = 200) {
    const Bitmap24 mask(size, size);
    const Bitmap24 mech = filled(1, 1, kGrey);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.now = at(0, 0, 0);
    Bitmap24 work;
    composeFace(in, work);
    return work;
}

// Whether a colour occurs inside a rectangle (inclusive).
bool anyIn(const Bitmap24& b, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = std::max(0, y0); y <= std::min(b.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(b.width() - 1, x1); ++x)
            if (b.pixel(x, y) == colour) return true;
    return false;
}

}  // namespace

TEST(MarkPlaces, CountsAndLabelsPerDial) {
    struct Case {
        int divisions;
        size_t count;
        std::vector<int> labels;
    };
    const Case cases[] = {
        {12, 13, {3, 6, 9, 12}},
        {24, 24, {3, 6, 9, 12, 15, 18, 21}},
        {6, 6, {3}},
        {14, 14, {3, 6, 9, 12}},  // the week dial
    };
    const FaceGeometry g = faceGeometry(265, 265, DialRect{}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        for (bool reverse : {false, true}) {
            const auto places = markPlaces(c.divisions, g, reverse, false);
            EXPECT_EQ(places.size(), c.count);
            EXPECT_EQ(majorsOf(places), c.labels);
            EXPECT_EQ(places.front().k, 0);
            EXPECT_FALSE(places.front().major);
        }
    }
}

TEST(MarkPlaces, WhereTheLabelsStand) {
    const FaceGeometry g = faceGeometry(200, 200, DialRect{}, false);
    // 12-hour dial: "12" at the top, where the minor mark of position 0 was drawn first.
    const auto twelve = markPlaces(12, g, false, false);
    EXPECT_EQ(twelve.back().k, 12);
    // pi' puts them a hair apart, so the truncated points may differ by one pixel.
    EXPECT_NEAR(twelve.back().mark.x, twelve.front().mark.x, 1);
    EXPECT_EQ(twelve.back().mark.y, 25);
    EXPECT_NEAR(twelve.back().lx, 0, 0.5);
    EXPECT_NEAR(twelve.back().ly, -50, 0.5);
    // "3" to the right, on the mark ring three quarters of the way out.
    EXPECT_EQ(placeOf(twelve, 3).mark, (Point{175, 100}));
    // 6-hour dial: its one label stands at the bottom.
    const auto six = markPlaces(6, g, false, false);
    EXPECT_NEAR(placeOf(six, 3).lx, 0, 0.5);
    EXPECT_GT(placeOf(six, 3).ly, 49);
    // Reverse: "3" left of the centre on a smaller ring (3/4 of the second hand, 75 px).
    const auto reverse = markPlaces(12, g, true, false);
    EXPECT_LT(placeOf(reverse, 3).lx, -30);
    EXPECT_NEAR(placeOf(reverse, 3).ly, 0, 0.5);
    EXPECT_EQ(placeOf(reverse, 3).mark, (Point{44, 99}));
    // Short hands halve the mark ring but keep the labels.
    const auto shortHands = markPlaces(12, g, false, true);
    EXPECT_EQ(placeOf(shortHands, 3).mark, (Point{137, 100}));
    EXPECT_EQ(placeOf(shortHands, 3).lx, placeOf(twelve, 3).lx);
    // Line marks run inward to two thirds of the mark's distance.
    EXPECT_EQ(placeOf(twelve, 3).inner, (Point{150, 100}));
}

TEST(MarkPlaces, DialRectMovesTheRingWithTheCentre) {
    const FaceGeometry g = faceGeometry(265, 265, DialRect{100, 0, 200, 100}, false);
    ASSERT_EQ(g.cx, 150);
    ASSERT_EQ(g.cy, 50);
    const auto places = markPlaces(12, g, false, false);
    EXPECT_NEAR(placeOf(places, 3).mx, 112, 0.5);
    EXPECT_NEAR(placeOf(places, 6).my, 37, 0.5);
}

TEST(Marks, ShapesAndShadowsOfEachStyle) {
    // The major mark at three o'clock on a 200 x 200 face: mark point (175, 100).
    struct Case {
        MarkStyle style;
        int mx, my;          // a pixel that the mark covers
        int sx, sy;          // a pixel that only the shadow covers
    };
    const Case cases[] = {
        {MarkStyle::Square, 171, 96, 180, 105},
        {MarkStyle::Circle, 175, 100, 179, 104},
        {MarkStyle::Dots, 175, 100, 177, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ClockOptions o = plainOptions();
        o.Marks = c.style;
        o.ShadowedArrows = true;
        const Bitmap24 face = composeMarks(o);
        EXPECT_EQ(face.pixel(c.mx, c.my), colourValue(50, 255, 50));
        EXPECT_EQ(face.pixel(c.sx, c.sy), 0u);
        o.ShadowedArrows = false;
        EXPECT_EQ(composeMarks(o).pixel(c.sx, c.sy), kGrey);
    }
    // A line mark: from the mark point inward, no shadow.
    ClockOptions o = plainOptions();
    o.Marks = MarkStyle::Line;
    o.ShadowedArrows = true;
    const Bitmap24 face = composeMarks(o);
    EXPECT_EQ(face.pixel(160, 100), colourValue(50, 255, 50));
    EXPECT_FALSE(anyIn(face, 140, 101, 180, 104, 0));
}

TEST(Marks, MinorMarksUseTheMinuteColours) {
    ClockOptions o = plainOptions();
    o.Marks = MarkStyle::Square;
    const Bitmap24 face = composeMarks(o);
    // Position 1 of twelve: 30 degrees right of the top.
    const FaceGeometry g = faceGeometry(200, 200, DialRect{}, false);
    const Point p = markPlaces(12, g, false, false)[1].mark;
    EXPECT_EQ(face.pixel(p.x, p.y), colourValue(0, 0, 200));
    EXPECT_EQ(face.pixel(p.x - 2, p.y - 2), colourValue(0, 0, 200));
    EXPECT_EQ(face.pixel(p.x - 3, p.y - 3), kGrey);
}

TEST(Labels, DrawnInHourCoreColourWithShadowsOnlyWhenShadowed) {
    ClockOptions o = plainOptions();
    o.Marks = MarkStyle::None;  // labels without marks
    o.Labels = true;
    o.ShadowedArrows = true;
    const uint32_t core = colourValue(50, 255, 50);
    const Bitmap24 shadowed = composeMarks(o);
    // "12" near (100, 50), "3" near (150, 100), "6" near (100, 150), "9" near (50, 100).
    for (Point p : {Point{100, 50}, Point{150, 100}, Point{100, 150}, Point{50, 100}}) {
        EXPECT_TRUE(anyIn(shadowed, p.x - 12, p.y - 10, p.x + 12, p.y + 10, core)) << p.x << "," << p.y;
        EXPECT_TRUE(anyIn(shadowed, p.x - 12, p.y - 10, p.x + 12, p.y + 10, 0)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(anyIn(shadowed, 90, 15, 110, 35, core)) << "no label at the mark of position 0";
    o.ShadowedArrows = false;
    const Bitmap24 plain = composeMarks(o);
    EXPECT_EQ(countColour(plain, 0), 0);
    EXPECT_GT(countColour(plain, core), 20);
    o.Labels = false;
    EXPECT_EQ(countColour(composeMarks(o), core), 0);
}

TEST(FaceTexts, FontShrinksFromTwentyToSixForLongTexts) {
    Bitmap24 image(265, 265);
    Canvas canvas(image);
    const TextFitCache::Fit small = fitTextSize(canvas, QStringLiteral("Ada"), 132);
    EXPECT_EQ(small.size, 20);
    EXPECT_LT(small.width, 132);
    const QString longName = QStringLiteral("Maximilian Fitz");
    const TextFitCache::Fit mid = fitTextSize(canvas, longName, 132);
    EXPECT_LT(mid.size, 20);
    EXPECT_GT(mid.size, 6);
    EXPECT_LT(mid.width, 132);
    canvas.setFontSize(mid.size + 1);
    EXPECT_GE(canvas.textWidth(longName), 132) << "one size larger would not fit";
    // Nothing fits on a tiny face: size 6, still wider than half the face.
    const TextFitCache::Fit tiny = fitTextSize(canvas, longName, 20);
    EXPECT_EQ(tiny.size, 6);
    EXPECT_GE(tiny.width, 20);
}

TEST(FaceTexts, CachedFitEqualsMeasuredFitAndSetsTheSize) {
    Bitmap24 image(100, 100);
    Canvas canvas(image);
    TextFitCache cache;
    const QString name = QStringLiteral("Bartholomew Maximilian");
    const TextFitCache::Fit first = fitTextSize(canvas, name, 50, &cache);
    canvas.setFontSize(20);
    const TextFitCache::Fit again = fitTextSize(canvas, name, 50, &cache);
    EXPECT_EQ(again.size, first.size);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(canvas.font().pointSize(), first.size);
    EXPECT_EQ(fitTextSize(canvas, name, 50).size, first.size);
}

// The cache starts from the size the last text of the room fitted at: texts that grow,
// shrink or stay from one call to the next fit exactly as measured afresh.
TEST(FaceTexts, FitsFromTheLastSizeEqualTheSearchFromTwenty) {
    Bitmap24 image(265, 265);
    Canvas canvas(image);
    const QStringList texts = {QStringLiteral("10:30:15"), QStringLiteral("10:30:16"), QStringLiteral("Bartholomew Maximilian"),
                               QStringLiteral("Ada"), QStringLiteral("W"), QStringLiteral("Maximilian Fitz"),
                               QStringLiteral("10:30:17"), QStringLiteral("Mo 10:30:18 PM")};
    for (const int limit : {20, 50, 132}) {
        TextFitCache cache;
        for (const QString& text : texts) {
            const TextFitCache::Fit viaCache = fitTextSize(canvas, text, limit, &cache);
            EXPECT_EQ(canvas.font().pointSize(), viaCache.size) << text.toStdString();
            const TextFitCache::Fit measured = fitTextSize(canvas, text, limit);
            EXPECT_EQ(viaCache.size, measured.size) << text.toStdString() << " in " << limit;
            EXPECT_EQ(viaCache.width, measured.width) << text.toStdString() << " in " << limit;
        }
    }
}

TEST(FaceTexts, YellowWithABlackShadowAtAThirdAndTwoThirds) {
    ClockOptions o = plainOptions();
    o.Date = true;
    o.Name = true;
    const Bitmap24 mask(200, 200);
    const Bitmap24 mech = filled(1, 1, kGrey);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.now = at(15, 0, 0);  // hands to the right and up, away from the left half
    in.ownerName = QStringLiteral("Ada Lovelace");
    Bitmap24 face;
    composeFace(in, face);
    const uint32_t yellow = colourValue(255, 255, 0);
    // Time text from row 66, name from row 133, both centred.
    EXPECT_TRUE(anyIn(face, 20, 66, 90, 95, yellow));
    EXPECT_TRUE(anyIn(face, 20, 66, 90, 95, 0));
    EXPECT_TRUE(anyIn(face, 20, 133, 90, 160, yellow));
    EXPECT_FALSE(anyIn(face, 0, 0, 199, 60, yellow));
    o.Name = false;
    Bitmap24 noName;
    composeFace(in, noName);
    EXPECT_FALSE(anyIn(noName, 0, 120, 199, 199, yellow));
}

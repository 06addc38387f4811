#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

#include "FaceSupport.h"
#include "TestSupport.h"
#include "face/HandPalette.h"
#include "face/Hands.h"
#include "platform/Canvas.h"

using namespace facetest;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

// Composes a 101 x 101 all-face clock on a grey base at the given time.
Bitmap24 compose(const ClockOptions& o, LocalDateTime now, IRandom* random = nullptr,
                 int size = 101) {
    const Bitmap24 mask(size, size);
    const Bitmap24 mech = filled(3, 3, kGrey);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.now = now;
    in.random = random;
    Bitmap24 work;
    composeFace(in, work);
    return work;
}

}  // namespace

TEST(HandPalette, ColoredNeverShimmersAndDrawsNoRandomNumbers) {
    for (ArrowColor a : {ArrowColor::Colored, ArrowColor::None}) {
        ScriptedRandom random;
        random.values = {7};
        const HandPalette p = computeHandPalette(a, random);
        EXPECT_TRUE(random.asked.empty());
        EXPECT_EQ(p.HourColor, colourValue(0, 200, 0));
        EXPECT_EQ(p.HourCoreColor, colourValue(50, 255, 50));
        EXPECT_EQ(p.MinuteColor, colourValue(0, 0, 200));
        EXPECT_EQ(p.MinuteCoreColor, colourValue(50, 50, 255));
        EXPECT_EQ(p.SecondColor, colourValue(200, 0, 0));
        EXPECT_EQ(p.SecondCoreColor, colourValue(255, 50, 50));
    }
}

TEST(HandPalette, DrawsShimmerInTheDocumentedOrder) {
    // Gold draws bounded(10) - 5 eighteen times: give each draw its own value.
    ScriptedRandom random;
    for (int i = 0; i < 18; ++i) random.values.push_back(i % 10);
    const HandPalette p = computeHandPalette(ArrowColor::Gold, random);
    ASSERT_EQ(random.asked, std::vector<int>(18, 10));
    const int v[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7};
    auto d = [&](int i) { return v[i] - 5; };
    // Per hand: red outer, red core, green outer, green core, blue outer, blue core.
    EXPECT_EQ(p.HourColor, colourValue(128 + d(0), 95 + d(2), 28 + d(4)));
    EXPECT_EQ(p.HourCoreColor, colourValue(250 + d(1), 200 + d(3), 50 + d(5)));
    EXPECT_EQ(p.MinuteColor, colourValue(128 + d(6), 95 + d(8), 28 + d(10)));
    EXPECT_EQ(p.MinuteCoreColor, colourValue(250 + d(7), 200 + d(9), 50 + d(11)));
    EXPECT_EQ(p.SecondColor, colourValue(128 + d(12), 95 + d(14), 28 + d(16)));
    EXPECT_EQ(p.SecondCoreColor, colourValue(250 + d(13), 200 + d(15), 50 + d(17)));
}

TEST(HandPalette, ShimmerStaysInsideEachSchemesBounds) {
    struct Case {
        ArrowColor arrows;
        Rgb outerBase, coreBase;
        int low, high;  // offsets added to every component
    };
    const Case cases[] = {
        {ArrowColor::Silver, {128, 128, 128}, {190, 190, 190}, -10, 9},
        {ArrowColor::Gold, {128, 95, 28}, {250, 200, 50}, -5, 4},
        {ArrowColor::Sky, {50, 50, 240}, {210, 210, 240}, -10, 9},
        {ArrowColor::Black, {0, 0, 0}, {0, 0, 0}, 0, 19},
        {ArrowColor::White, {255, 255, 255}, {255, 255, 255}, -19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.arrows));
        SystemRandom random;
        std::set<uint32_t> seen;
        for (int tick = 0; tick < 200; ++tick) {
            const HandPalette p = computeHandPalette(c.arrows, random);
            seen.insert(p.HourColor);
            for (uint32_t colour : {p.HourColor, p.MinuteColor}) {
                const Rgb x = rgbOf(colour);
                for (auto [got, base] : {std::pair{x.r, c.outerBase.r}, {x.g, c.outerBase.g}, {x.b, c.outerBase.b}}) {
                    EXPECT_GE(got, base + c.low);
                    EXPECT_LE(got, base + c.high);
                }
            }
            const Rgb core = rgbOf(p.HourCoreColor);
            EXPECT_GE(core.g, c.coreBase.g + c.low);
            EXPECT_LE(core.g, c.coreBase.g + c.high);
            if (c.arrows == ArrowColor::Silver) {
                // The second hand's core only ever gets darker in blue.
                const int blue = rgbOf(p.SecondCoreColor).b;
                EXPECT_GE(blue, 180);
                EXPECT_LE(blue, 189);
            }
        }
        EXPECT_GT(seen.size(), 20u) << "the colours should change from tick to tick";
    }
}

TEST(FaceGeometry, CentreRadiusAndLengths) {
    const FaceGeometry dial = faceGeometry(265, 265, DialRect{20, 10, 220, 210}, false);
    EXPECT_EQ(dial.cx, 120);
    EXPECT_EQ(dial.cy, 110);
    EXPECT_EQ(dial.r, 110);
    const FaceGeometry shortHands = faceGeometry(200, 201, DialRect{}, true);
    EXPECT_EQ(shortHands.r, 100);
    EXPECT_EQ(shortHands.hourLength, 25);
    EXPECT_EQ(shortHands.minuteLength, 33);
    EXPECT_EQ(shortHands.secondLength, 37);
}

TEST(Hands, PointWhereTheTimeSaysInBothDirections) {
    // 15:00:00 on the default start: the hour hand at three, minute and second hands up.
    struct Case {
        bool reverse;
        int hourSide;  // +1: right of the centre, -1: left
    };
    for (const Case c : {Case{false, +1}, Case{true, -1}}) {
        SCOPED_TRACE(c.reverse);
        ClockOptions o = plainOptions();
        o.ReverseDirection = c.reverse;
        const Bitmap24 face = compose(o, at(15, 0, 0));
        const int cx = 50, cy = 50;
        // Hour hand length 25: its core line lies on the centre row.
        EXPECT_EQ(face.pixel(cx + c.hourSide * 18, cy), colourValue(50, 255, 50));
        EXPECT_EQ(face.pixel(cx - c.hourSide * 18, cy), kGrey);
        // The second hand (length 37) lies on top of the minute hand (33) above the centre;
        // with pi' its tip may lean one pixel, so its 1-pixel core is looked for in two columns.
        for (int y : {cy - 30, cy - 35}) {
            const bool core = face.pixel(cx - 1, y) == colourValue(255, 50, 50) ||
                              face.pixel(cx, y) == colourValue(255, 50, 50);
            EXPECT_TRUE(core) << y;
        }
        EXPECT_EQ(countInColumn(face, cx - 4, cy - 30, cy - 30, kGrey), 1) << "beside the minute hand";
        EXPECT_EQ(face.pixel(cx, cy + 20), kGrey);
    }
}

TEST(Hands, StrokeWidthsOfTheTable) {
    // At 15:15:15 the hour hand is near three; measure the minute hand instead at 15:15:00,
    // which points straight right, and the hour hand at 15:00:00.
    struct Case {
        const char* what;
        LocalDateTime now;
        bool thin, shadow;
        uint32_t outer, core;
        int outerSpan, coreSpan, shadowBelow;
    };
    const uint32_t hourOuter = colourValue(0, 200, 0), hourCore = colourValue(50, 255, 50);
    const uint32_t minOuter = colourValue(0, 0, 200), minCore = colourValue(50, 50, 255);
    const Case cases[] = {
        {"hour", at(15, 0, 0), false, false, hourOuter, hourCore, 4, 3, 0},
        {"hour thin", at(15, 0, 0), true, false, hourOuter, hourCore, 2, 1, 0},
        {"hour shadowed", at(15, 0, 0), false, true, hourOuter, hourCore, 4, 3, 2},
        {"hour thin shadowed", at(15, 0, 0), true, true, hourOuter, hourCore, 2, 1, 2},
        {"minute", at(0, 15, 0), false, false, minOuter, minCore, 2, 2, 0},
        {"minute thin", at(0, 15, 0), true, false, minOuter, minCore, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockOptions o = plainOptions();
        o.Seconds = false;
        o.ThinArrows = c.thin;
        o.ShadowedArrows = c.shadow;
        const Bitmap24 face = compose(o, c.now);
        const int x = 50 + 15;
        // Outer pixels around the core, the core itself, and the shadow's black rows below.
        EXPECT_EQ(countInColumn(face, x, 40, 60, c.outer), c.outerSpan);
        EXPECT_EQ(countInColumn(face, x, 40, 60, c.core), c.coreSpan);
        EXPECT_EQ(countInColumn(face, x, 40, 60, 0), c.shadowBelow);
    }
}

TEST(Hands, NoSecondHandWhenSecondsAreOff) {
    ClockOptions o = plainOptions();
    o.ShadowedArrows = true;
    o.Seconds = false;
    const Bitmap24 face = compose(o, at(15, 0, 30));  // second hand would point down
    for (int y = 60; y < 95; ++y)
        for (int x = 44; x < 57; ++x) ASSERT_EQ(face.pixel(x, y), kGrey) << x << "," << y;
}

TEST(Hands, ShimmeringHandsChangeBetweenTicksAndColoredOnesDoNot) {
    SystemRandom random;
    ClockOptions o = plainOptions();
    std::set<uint32_t> colored, silver;
    for (int tick = 0; tick < 6; ++tick) {
        o.Arrows = ArrowColor::Colored;
        colored.insert(compose(o, at(15, 0, 0), &random).pixel(60, 50));
        o.Arrows = ArrowColor::Silver;
        const uint32_t core = compose(o, at(15, 0, 0), &random).pixel(60, 50);
        const Rgb c = rgbOf(core);
        EXPECT_TRUE(c.r >= 180 && c.r <= 199 && c.g >= 180 && c.g <= 199 && c.b >= 180 && c.b <= 199);
        silver.insert(core);
    }
    EXPECT_EQ(colored.size(), 1u);
    EXPECT_GT(silver.size(), 1u);
}

TEST(PixelPass, MaskBeatsBoxBeatsGlassAndGlassIsCapped) {
    // Columns: hole, box over the face, glass capped, glass added.
    Bitmap24 mask(4, 1), box(4, 1), glass(4, 1), work(4, 1);
    mask.setPixel(0, 0, colourValue(255, 255, 255));
    box.setPixel(0, 0, colourValue(9, 9, 9));
    box.setPixel(1, 0, colourValue(200, 10, 10));
    glass.setPixel(0, 0, colourValue(9, 9, 9));
    glass.setPixel(1, 0, colourValue(9, 9, 9));
    glass.setPixel(2, 0, colourValue(200, 200, 200));
    glass.setPixel(3, 0, colourValue(10, 20, 30));
    for (int x = 0; x < 4; ++x) work.setPixel(x, 0, colourValue(100, 100, 100));
    applyMaskPass(mask, &box, &glass, work);
    EXPECT_EQ(work.pixel(0, 0), kKeyColour);
    EXPECT_EQ(work.pixel(1, 0), colourValue(200, 10, 10));
    EXPECT_EQ(work.pixel(2, 0), colourValue(255, 255, 255));
    EXPECT_EQ(work.pixel(3, 0), colourValue(110, 120, 130));
}

TEST(PixelPass, SmallerLayersActOnlyWhereTheyHavePixels) {
    const Bitmap24 mask(5, 5);
    const Bitmap24 box = filled(2, 3, colourValue(200, 0, 0));
    const Bitmap24 glass = filled(3, 2, colourValue(0, 50, 0));
    const Bitmap24 points = filled(1, 4, colourValue(0, 0, 90));
    Bitmap24 work = filled(5, 5, kGrey);
    copyPoints(points, work);
    applyMaskPass(mask, &box, &glass, work);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t expected = kGrey;
            if (x < 1 && y < 4) expected = colourValue(0, 0, 90);
            if (x < 2 && y < 3) expected = colourValue(200, 0, 0);
            else if (x < 3 && y < 2) expected = x < 1 ? colourValue(0, 50, 90) : colourValue(100, 150, 100);
            EXPECT_EQ(work.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(PixelPass, SkinNativeCopiesOnlyNonBlackPointPixels) {
    Bitmap24 points(3, 1);
    points.setPixel(1, 0, colourValue(0, 0, 1));
    Bitmap24 work = filled(3, 1, kGrey);
    copyPoints(points, work);
    EXPECT_EQ(work.pixel(0, 0), kGrey);
    EXPECT_EQ(work.pixel(1, 0), colourValue(0, 0, 1));
}

TEST(PixelPass, KeyColourStaysExactWhenTheFaceIsStretched) {
    // A round clock with shimmering hands and the lens over a white desktop.
    const int size = 40;
    Bitmap24 mask(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - 20) * (x - 20) + (y - 20) * (y - 20) > 18 * 18) mask.setPixel(x, y, 0xFFFFFF);
    ClockOptions o = plainOptions();
    o.Arrows = ArrowColor::Silver;
    o.Magnifyer = true;
    const Bitmap24 screen = filled(100, 100, 0xFFFFFF);
    SystemRandom random;
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.random = &random;
    in.screen = &screen;
    in.window = {10, 10, size, size};
    Bitmap24 face;
    composeFace(in, face);
    for (int target : {size / 2, size * 2}) {
        SCOPED_TRACE(target);
        Bitmap24 shown(target, target);
        stretchNearest(face, shown, 0, 0, target, target);
        for (int y = 0; y < target; ++y)
            for (int x = 0; x < target; ++x) {
                const bool hole = mask.pixel(x * size / target, y * size / target) != 0;
                ASSERT_EQ(shown.pixel(x, y) == kKeyColour, hole) << x << "," << y;
            }
    }
}

TEST(Magnifier, BlendsAThirdOfTheScreenAndKeepsOnlyHoles) {
    // Pixels that share one or two bytes with the key colour (1, 2, 3) are no holes: over a
    // white desktop they mix like any other, with no byte left behind (the dark edge of a
    // mark, 1,0,0, once came out teal, 1,85,85). A row of 40 runs the vector path too.
    struct Case {
        uint32_t face, mixed;
    };
    const Case cases[] = {
        {kKeyColour, kKeyColour},                                    // a hole stays a hole
        {0, 0},                                                      // black stays black
        {colourValue(90, 90, 90), colourValue(145, 145, 145)},       // (2 * 90 + 255) / 3
        {colourValue(1, 0, 0), colourValue(85, 85, 85)},             // the key's red byte only
        {colourValue(1, 100, 100), colourValue(85, 151, 151)},
        {colourValue(0, 2, 0), colourValue(85, 86, 85)},             // the key's green byte only
        {colourValue(200, 200, 3), colourValue(218, 218, 87)},       // the key's blue byte only
        {colourValue(1, 2, 0), colourValue(85, 86, 85)},             // two of the three
        {colourValue(1, 2, 4), colourValue(85, 86, 87)},
    };
    const Bitmap24 screen = filled(80, 80, 0xFFFFFF);
    for (int width : {1, 40}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.face << " in a row of " << std::dec << width);
            Bitmap24 work = filled(width, 1, c.face);
            applyMagnifier(screen, {20, 20, width, 1}, work);
            for (int x = 0; x < width; ++x) ASSERT_EQ(work.pixel(x, 0), c.mixed) << "at " << x;
        }
    }
    // Mixed with holes and black in one vector: each pixel by its own colour.
    const std::array<uint32_t, 3> before = {kKeyColour, colourValue(1, 0, 0), 0u};
    const std::array<uint32_t, 3> after = {kKeyColour, colourValue(85, 85, 85), 0u};
    Bitmap24 row(40, 1);
    for (int x = 0; x < 40; ++x) row.setPixel(x, 0, before[static_cast<size_t>(x % 3)]);
    applyMagnifier(screen, {20, 20, 40, 1}, row);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(row.pixel(x, 0), after[static_cast<size_t>(x % 3)]) << "at " << x;
}

TEST(Magnifier, ReadsTheScreenMagnifiedAroundTheWindowCentreAndClamped) {
    // The screen encodes its own coordinates: red = 3x, green = 3y. A face pixel with only
    // blue set then shows the screen column and row it read.
    Bitmap24 screen(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) screen.setPixel(x, y, colourValue(3 * x, 3 * y, 0));
    struct Case {
        WindowRect window;
        int x, y, sx, sy;
    };
    const Case cases[] = {
        {{10, 20, 30, 30}, 0, 0, 15, 25},     // 25 - 15 * 2/3, 35 - 15 * 2/3
        {{10, 20, 30, 30}, 15, 15, 25, 35},   // the centre reads the centre
        {{10, 20, 30, 30}, 29, 29, 34, 44},   // 25 + 14 * 2/3 = 34.33
        {{-50, -50, 30, 30}, 0, 0, 0, 0},     // off the screen: clamped
        {{70, 70, 30, 30}, 29, 29, 79, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " window " << c.window.left);
        Bitmap24 work = filled(30, 30, colourValue(0, 0, 30));
        applyMagnifier(screen, c.window, work);
        EXPECT_EQ(work.pixel(c.x, c.y), colourValue(c.sx, c.sy, 20));
    }
}

TEST(Magnifier, ReadsOnlyItsSourceAreaAndAllOfIt) {
    // Inside the source area the screen is white, outside red: a grey face that reads
    // only the area turns evenly lighter; each edge column and row of the area is read.
    struct Case {
        WindowRect window;
        QSize face;
        double scale = 1.0;  // device pixels of the face per screen pixel
    };
    const Case cases[] = {
        {{10, 20, 30, 30}, {30, 30}},   // 100 %
        {{10, 20, 60, 40}, {30, 20}},   // 200 %: the middle third of the window
        {{7, 3, 15, 13}, {30, 26}},     // 50 %, odd sizes
        {{-20, 50, 30, 30}, {30, 30}},  // partly off the screen: clamped like the reads
        {{60, 60, 30, 30}, {30, 30}},
        {{10, 20, 30, 30}, {60, 60}, 2.0},  // composed at twice the pixels
    };
    const QSize screenSize(80, 80);
    const uint32_t kLightened = colourValue(151, 151, 151);  // (2 * 100 + 255) / 3
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window.left << "," << c.window.top << " "
                                        << c.window.width << "x" << c.window.height);
        const QRect area = magnifierSourceArea(c.window, c.face, screenSize, c.scale);
        ASSERT_TRUE(QRect(QPoint(0, 0), screenSize).contains(area));
        Bitmap24 screen(screenSize.width(), screenSize.height());
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                screen.setPixel(x, y, area.contains(x, y) ? 0xFFFFFF : colourValue(255, 0, 0));
        Bitmap24 work = filled(c.face.width(), c.face.height(), kGrey);
        applyMagnifier(screen, c.window, work, c.scale);
        EXPECT_EQ(work, filled(c.face.width(), c.face.height(), kLightened));

        // Each edge of the area in blue: some face pixels show it.
        for (const QRect& edge : {QRect(area.left(), area.top(), 1, area.height()),
                                  QRect(area.right(), area.top(), 1, area.height()),
                                  QRect(area.left(), area.top(), area.width(), 1),
                                  QRect(area.left(), area.bottom(), area.width(), 1)}) {
            Bitmap24 marked = screen;
            for (int y = edge.top(); y <= edge.bottom(); ++y)
                for (int x = edge.left(); x <= edge.right(); ++x) marked.setPixel(x, y, colourValue(0, 0, 255));
            Bitmap24 face = filled(c.face.width(), c.face.height(), kGrey);
            applyMagnifier(marked, c.window, face, c.scale);
            EXPECT_NE(face, filled(c.face.width(), c.face.height(), kLightened))
                << "edge at " << edge.x() << "," << edge.y() << " is never read";
        }
    }
}

TEST(Magnifier, WithoutAScreenImageTheFaceIsUnchanged) {
    Bitmap24 work = filled(5, 5, kGrey);
    applyMagnifier(Bitmap24(), {0, 0, 5, 5}, work);
    EXPECT_EQ(work, filled(5, 5, kGrey));
}

TEST(FaceComposer, ReturnsTheWorldTimeItDrewWith) {
    ClockOptions o = plainOptions();
    const Bitmap24 mask(10, 10);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.now = at(15, 45, 30);
    Bitmap24 work;
    const WorldTimeResult wt = composeFace(in, work);
    EXPECT_EQ(wt.ElapsedSeconds % 86400, 15 * 3600 + 45 * 60 + 30);
    EXPECT_EQ(wt.ElapsedSeconds, computeWorldTime(o, in.now).ElapsedSeconds);
}

TEST(FaceComposer, EmptyMaskGivesAnEmptyFace) {
    ClockOptions o = plainOptions();
    o.Date = o.Name = true;
    const Bitmap24 mask;
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.ownerName = QStringLiteral("Ada");
    Bitmap24 work(3, 3);
    composeFace(in, work);
    EXPECT_TRUE(work.isEmpty());
}

namespace {
// The same draws on every run, so that two compositions shimmer alike.
class Sequence : public IRandom {
public:
    int bounded(int n) override {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return n <= 0 ? 0 : static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }

private:
    uint64_t state_ = 7;
};

Bitmap24 pattern(int w, int h, int seed) {
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, colourValue(x * 7 + seed, y * 5 + seed * 3, (x ^ y) + seed));
    return b;
}
}  // namespace

// The pixel passes run only where the face before them changed, and the still part (mech
// frame and marks) is drawn only when what it is made of changed; whatever they read that
// changes (a layer, the window's place, the desktop picture, the lens switch, the face size,
// the mech frame, the marks' style) makes them work over the whole face again. Every face
// must be the one composed without the caches.
TEST(FaceComposer, CachesGiveTheSameFaceTickAfterTick) {
    ClockOptions o = plainOptions();
    o.Arrows = ArrowColor::Gold;  // shimmers: the hands change colour every tick
    o.Marks = MarkStyle::Dots;
    o.Labels = true;
    o.Date = true;
    o.Magnifyer = true;
    Bitmap24 mask(120, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            if ((x - 60) * (x - 60) + (y - 50) * (y - 50) > 48 * 48) mask.setPixel(x, y, 0xFFFFFF);
    Bitmap24 mech = pattern(60, 50, 1), box(120, 100), glass = pattern(120, 100, 9);
    box.setPixel(60, 10, colourValue(200, 10, 10));
    Bitmap24 screen = pattern(400, 300, 4);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.box = &box;
    in.glass = &glass;
    in.screen = &screen;
    in.window = {100, 80, 120, 100};
    in.now = at(10, 0, 0);
    Bitmap24 points(120, 100);
    points.setPixel(60, 12, colourValue(0, 200, 0));
    in.points = &points;
    Sequence cachedDraws, plainDraws;
    FacePassCache cache;
    FaceBaseCache base;

    const std::function<void()> steps[] = {
        [] {},
        [&] { in.now.second += 1; },
        [&] { in.now.second += 1; in.window.left += 5; },
        [&] { screen.setPixel(in.window.left + 20, in.window.top + 30, 0xFFFFFF); },
        [&] { glass.setPixel(50, 50, colourValue(90, 0, 0)); },
        [&] { in.box = nullptr; },
        [&] { mask.setPixel(60, 50, 0xFFFFFF); },
        [&] { o.Magnifyer = false; },
        [&] { o.Magnifyer = true; in.now.minute += 1; },
        [&] { in.now.second += 1; },
        [&] { in.scale = 2; },
        [&] { in.now.second += 1; },
        [&] { in.scale = 1; mask = Bitmap24(90, 90); },
        [&] { in.now.second += 1; },
        [&] { mech.setPixel(3, 3, colourValue(250, 250, 0)); },
        [&] { o.Arrows = ArrowColor::Colored; },  // no shimmer: the still part is kept
        [&] { in.now.second += 1; },
        [&] { o.Marks = MarkStyle::SkinNative; },
        [&] { points.setPixel(40, 40, colourValue(0, 0, 250)); },
        [&] { in.mech = nullptr; },
        [&] { in.now.second += 1; },
        [&] { in.dial = DialRect{10, 10, 70, 70}; },
        // Seconds with nothing else changed: only what the hands and texts covered then
        // and now is drawn again over the kept face, also at a fractional scale and
        // through a change of minute.
        [&] { o.Marks = MarkStyle::Dots; },
        [&] { in.now.second += 1; },
        [&] { in.now.second += 1; },
        [&] { in.now.second = 59; },
        [&] { in.now.second = 0; in.now.minute += 1; },
        [&] { in.scale = 1.5; },
        [&] { in.now.second += 1; },
        [&] { in.now.second += 1; },
        [&] { o.Date = false; },
        [&] { in.now.second += 1; },
        // An animated mech layer: a new frame at every face, then one that stays.
        [&] { in.mech = &mech; mech.setPixel(5, 5, colourValue(0, 250, 250)); },
        [&] { mech.setPixel(6, 6, colourValue(250, 0, 250)); in.now.second += 1; },
        [&] { mech.setPixel(7, 7, colourValue(250, 250, 250)); },
        [&] { in.now.second += 1; },
        [&] { in.now.second += 1; },
    };
    Bitmap24 cached;  // kept: a face of the same size is drawn over the last one
    CoverageCache coverage;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        steps[i]();
        FaceInputs withCache = in, without = in;
        withCache.passCache = &cache;
        withCache.baseCache = &base;
        withCache.coverage = &coverage;
        withCache.random = &cachedDraws;
        without.random = &plainDraws;
        Bitmap24 plain;
        composeFace(withCache, cached);
        coverage.endFace();
        composeFace(without, plain);
        ASSERT_EQ(cached, plain);
    }
}

// At a device pixel ratio of 2 the face is composed at twice its size: the mask and the
// pictures are stretched (the holes stay whole 2 x 2 blocks), while marks, labels, texts and
// hands are drawn at the full resolution (blocks they cross hold more than one colour).
TEST(FaceComposer, AHiDpiFaceIsComposedAtDevicePixels) {
    ClockOptions o = plainOptions();
    o.Marks = MarkStyle::Line;
    o.Labels = true;
    o.Date = true;
    const int size = 80;
    Bitmap24 mask(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - 40) * (x - 40) + (y - 40) * (y - 40) > 38 * 38) mask.setPixel(x, y, colourValue(255, 255, 255));
    const Bitmap24 mech = filled(20, 20, kGrey);
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.now = at(10, 8, 42);
    Bitmap24 one, two;
    composeFace(in, one);
    in.scale = 2;
    composeFace(in, two);
    ASSERT_EQ(one.width(), size);
    ASSERT_EQ(two.width(), 2 * size);
    ASSERT_EQ(two.height(), 2 * size);

    int splitBlocks = 0, holeMismatches = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t a = two.pixel(2 * x, 2 * y), b = two.pixel(2 * x + 1, 2 * y),
                           c = two.pixel(2 * x, 2 * y + 1), d = two.pixel(2 * x + 1, 2 * y + 1);
            splitBlocks += !(a == b && b == c && c == d);
            const bool hole = one.pixel(x, y) == kKeyColour;
            for (uint32_t p : {a, b, c, d}) holeMismatches += (p == kKeyColour) != hole;
        }
    EXPECT_EQ(holeMismatches, 0) << "the mask is stretched, not redrawn";
    EXPECT_GT(splitBlocks, 100) << "the drawing is only doubled";
}

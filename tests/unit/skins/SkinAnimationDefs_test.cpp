/*
 * Checks how a skin layer steps through its numbered frames, how a skin's Defs.ini changes the
 * clock options and the dial rectangle, and where the dial's centre falls. The layer tests write
 * small bitmaps whose colour gives away their frame number and run stepLayer() on a cache,
 * counters and slot kept by the fixture, so later calls carry on from earlier ones. The definition
 * tests start from options far from the defaults, which readSkinDefinitions() changes in place; a
 * second reading in the same test needs them reset first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "options/OptionLayout.h"
#include "face/Hands.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinDefinitions.h"

using namespace fixtures;

namespace {

// Frame n of a fixture layer is a 2 x 2 bitmap of red value n + 1, so a slot tells its frame.
void writeFrames(const QString& folder, const char* layer, int first, int last) {
    // The colour is one byte, so frame numbers must stay below 255: frame 255 would wrap to red 0
    // and read back as -1.
    for (int n = first; n <= last; ++n)
        ASSERT_TRUE(writeFile(folder + QString("%1_%2.bmp").arg(layer).arg(n, 4, 10, QChar('0')),
                              solidBmp(2, 2, {static_cast<uint8_t>(n + 1), 0, 0})));
}
// Undoes the offset of writeFrames(): red 1 is frame 0. An empty slot gives -1, which no written
// frame can give.
int shownFrame(const SkinFrame& slot) { return slot ? rgbAt(*slot, 0, 0).r - 1 : -1; }

class LayerAnimationTest : public testing::Test {
protected:
    // Steps one layer the given number of times and returns the frame shown after each step, -1
    // where nothing is shown. The layer's counter is not reset, so a second call continues the
    // sequence.
    std::vector<int> steps(SkinLayer layer, const QString& folder, int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            stepLayer(layer, folder, cache, counters[static_cast<int>(layer)], slot);
            shown.push_back(shownFrame(slot));
        }
        return shown;
    }
    QTemporaryDir a, b;
    QString A() const { return a.path() + "/"; }
    QString B() const { return b.path() + "/"; }
    ImageCache cache;
    // At -1 a layer has not started; its first step brings it to frame 0.
    int counters[kSkinLayerCount] = {-1, -1, -1, -1};
    SkinFrame slot;
};

// A missing frame 0 still takes a turn, so box shows nothing, then 1, 2, 3, and blinks. A missing
// later frame ends the sequence and leads back to 0. With no frames at all the slot stays empty
// and the counter rests at 0, as the check on mech's counter shows.
TEST_F(LayerAnimationTest, SequencesCycleAndBlink) {
    writeFrames(A(), "glass", 0, 2);
    writeFrames(A(), "box", 1, 3);
    writeFrames(A(), "points", 0, 0);
    EXPECT_EQ(steps(SkinLayer::glass, A(), 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(steps(SkinLayer::box, A(), 9), (std::vector<int>{-1, 1, 2, 3, -1, 1, 2, 3, -1}));
    EXPECT_EQ(steps(SkinLayer::points, A(), 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(steps(SkinLayer::mech, A(), 3), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(counters[0], 0);
    EXPECT_EQ(frameName("/s/", SkinLayer::box, 12), "/s/box_0012");
}

// The number carries over to the next skin: five steps in the first folder end at frame 4, so the
// first step in the second shows 5.
TEST_F(LayerAnimationTest, CountersSurviveASkinSwitch) {
    writeFrames(A(), "mech", 0, 9);
    writeFrames(B(), "mech", 0, 9);
    EXPECT_EQ(steps(SkinLayer::mech, A(), 5).back(), 4);
    cache.clear();  // the switch
    EXPECT_EQ(steps(SkinLayer::mech, B(), 1), (std::vector<int>{5}));

    // From counter 7 to a skin of three frames: 0008 is missing, 0000 is shown.
    QTemporaryDir c;
    writeFrames(c.path() + "/", "mech", 0, 2);
    steps(SkinLayer::mech, B(), 2);
    ASSERT_EQ(counters[0], 7);
    cache.clear();
    EXPECT_EQ(steps(SkinLayer::mech, c.path() + "/", 2), (std::vector<int>{0, 1}));
}

class SkinDefinitionsTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/"; }
    // The file name can be varied, to show that Defs.ini is found in another case.
    void defs(const char* text, const char* name = "Defs.ini") { ASSERT_TRUE(writeFile(folder() + name, text)); }
    // Options far from every default, so that a default applied shows.
    static ClockOptions unusual() {
        ClockOptions o;
        o.Transparency = 5;
        o.AutoTransparency = false;
        o.Magnifyer = true;
        o.Zoom = 0;
        o.Arrows = ArrowColor::Sky;
        o.Clocks = ClockCycle::MoonMonth;
        o.Marks = MarkStyle::Line;
        o.Labels = false;
        o.Sounds = ChimeInterval::Disabled;
        o.StayOnTop = false;
        o.MousePhobia = true;
        o.Date = false;
        o.Seconds = false;
        o.ShadowedArrows = false;
        o.ShortArrows = true;
        o.ThinArrows = true;
        o.ReverseDirection = true;
        o.InformationSettings = false;
        return o;
    }
    ClockOptions o = unusual();
    // Four different numbers, in the order left, top, right, bottom, so that an untouched or
    // swapped side is noticed.
    DialRect dial{1, 2, 3, 4};
};

// The false result tells a missing file from an empty one, which returns true and sets the
// defaults.
TEST_F(SkinDefinitionsTest, MissingFileChangesNothing) {
    EXPECT_FALSE(readSkinDefinitions(folder(), o, dial));
    EXPECT_EQ(o.Transparency, 5);
    EXPECT_EQ(dial, (DialRect{1, 2, 3, 4}));
}

TEST_F(SkinDefinitionsTest, EmptyFileAppliesEveryDefault) {
    defs("", "DEFS.INI");
    EXPECT_TRUE(readSkinDefinitions(folder(), o, dial));
    EXPECT_EQ(o.Transparency, 0);
    EXPECT_TRUE(o.AutoTransparency);
    EXPECT_FALSE(o.Magnifyer);
    EXPECT_EQ(o.Zoom, 2);
    EXPECT_EQ(o.Arrows, ArrowColor::Gold);
    EXPECT_EQ(o.Clocks, ClockCycle::Hours12);
    EXPECT_EQ(o.Marks, MarkStyle::Circle);
    EXPECT_TRUE(o.Labels);
    EXPECT_EQ(o.Sounds, ChimeInterval::EveryHour);
    EXPECT_EQ(dial, DialRect{});
    EXPECT_TRUE(o.StayOnTop);
    EXPECT_FALSE(o.MousePhobia);
    EXPECT_TRUE(o.Date);
    EXPECT_TRUE(o.Seconds);
    EXPECT_TRUE(o.ShadowedArrows);
    EXPECT_FALSE(o.ShortArrows);
    EXPECT_FALSE(o.ThinArrows);
    EXPECT_FALSE(o.ReverseDirection);
    EXPECT_TRUE(o.InformationSettings);
}

TEST_F(SkinDefinitionsTest, ValuesSeparatorsAndNonNumbers) {
    // Covers the accepted spellings: section names in another case, hexadecimal, quoted numbers
    // and spaces round the equals sign. For switches any number but 0 means on, as 7 and -1 show.
    defs("[transparency]\nvalue=11\nAutoValue=0\nMagnifyer=0x1\n"
         "[Zoom]\nValue=4\n[Arrows]\nValue=\"5\"\n[Clocks]\nValue=4\n"
         "[Marks]\nValue = 0\n[Labels]\nValue=abc\n[Sound]\nValue=0x9\n"
         "[Main]\nLeft=10\nRight=205\nTop=20\nBottom=220\nMousePhobia=7\nDate=0\nThinArrows=-1\n");
    EXPECT_TRUE(readSkinDefinitions(folder(), o, dial));
    EXPECT_EQ(o.Transparency, -1);  // "Auto" selects no level
    EXPECT_FALSE(o.AutoTransparency);
    EXPECT_TRUE(o.Magnifyer);
    EXPECT_EQ(o.Zoom, 4);
    EXPECT_EQ(o.Arrows, ArrowColor::White);
    EXPECT_EQ(o.Clocks, ClockCycle::None);  // a separator, and the reading goes on
    EXPECT_EQ(o.Marks, MarkStyle::SkinNative);
    EXPECT_TRUE(o.Labels);  // letters: the default
    EXPECT_EQ(o.Sounds, ChimeInterval::OnlyMiddayMidnight);
    EXPECT_EQ(dial, (DialRect{10, 20, 205, 220}));
    EXPECT_TRUE(o.MousePhobia);
    EXPECT_FALSE(o.Date);
    EXPECT_TRUE(o.ThinArrows);
}

// The options are read in a fixed order, and a position outside its submenu ends the reading
// there. Keys before it that the file lacks have already been given their defaults; those after it
// are not touched, even where the file has a value, as with Sound and Date.
TEST_F(SkinDefinitionsTest, PositionOutsideItsSubmenuStopsTheReading) {
    defs("[Marks]\nValue=9\n[Labels]\nValue=1\n[Sound]\nValue=2\n[Main]\nLeft=10\nDate=1\n");
    // Starts as true because unusual() has it off, and the clearing would not show.
    o.Labels = true;
    EXPECT_TRUE(readSkinDefinitions(folder(), o, dial));
    EXPECT_EQ(o.Marks, MarkStyle::None);  // cleared, "Labels" with it
    EXPECT_FALSE(o.Labels);
    EXPECT_EQ(o.Sounds, ChimeInterval::Disabled);  // later keys keep their values
    EXPECT_EQ(dial, (DialRect{1, 2, 3, 4}));
    EXPECT_FALSE(o.Date);
    // The keys before it were read.
    EXPECT_EQ(o.Transparency, 0);
    EXPECT_EQ(o.Clocks, ClockCycle::Hours12);

    defs("[Transparency]\nValue=-1\n");
    o = unusual();
    readSkinDefinitions(folder(), o, dial);
    // The 11 in the earlier test also gives -1 but lets the reading go on. Here it stops: the
    // magnifier is cleared and Zoom keeps its 0 instead of the default 2.
    EXPECT_EQ(o.Transparency, -1);
    EXPECT_FALSE(o.Magnifyer);
    EXPECT_EQ(o.Zoom, 0);
}

// A dial rectangle no image can hold counts as missing, so no arithmetic on it can overflow;
// a file that cannot be read reads as an empty one, at once.
TEST_F(SkinDefinitionsTest, NumbersBeyondAnyImageAndFilesThatAreNoFilesGiveDefaults) {
    defs("[Main]\nLeft=2147483647\nRight=16384\nTop=-2147483648\nBottom=-16385\n");
    EXPECT_TRUE(readSkinDefinitions(folder(), o, dial));
    // 16384 is still accepted; the other three sides lie outside the range and become 0, as if
    // absent.
    EXPECT_EQ(dial, (DialRect{0, 0, 16384, 0}));

    QFile::remove(folder() + "Defs.ini");
    // The device never reaches an end, so reading it as a file would not return. The result is
    // true with defaults, unlike for a missing file. The old Defs.ini has to be removed first,
    // since a link cannot replace it.
    ASSERT_TRUE(QFile::link("/dev/zero", folder() + "Defs.ini"));
    o = unusual();
    EXPECT_TRUE(readSkinDefinitions(folder(), o, dial));
    EXPECT_EQ(o.Zoom, 2);
    EXPECT_TRUE(o.StayOnTop);
}

// The centre is the left edge plus half the width, cut toward zero: 10 + 195 / 2 gives 107.
// Swapped edges work too, as 210 + (-200) / 2 is 110. In the last case the width is 4294967295,
// more than an int holds, so it must be computed in a wider type; half of it added to the left
// edge gives -1.
TEST(DialCentre, MiddleOfTheRectangleElseOfTheFace) {
    struct Case {
        DialRect dial;
        int x, y;
    } cases[] = {
        {{0, 0, 0, 0}, 132, 100},      // centred in a 265 x 201 face
        {{10, 20, 210, 220}, 110, 120},
        {{10, 20, 205, 220}, 107, 120},  // 195 / 2 cut to 97
        {{210, 20, 10, 220}, 110, 120},
        {{0, 0, 5, 0}, 2, 0},           // not all zero: the rectangle counts
        {{-2147483647 - 1, 0, 2147483647, 0}, -1, 0},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        dialCentre(c.dial, 265, 201, x, y);
        EXPECT_EQ(x, c.x) << c.dial.Left << " " << c.dial.Right;
        EXPECT_EQ(y, c.y);
    }
}

}  // namespace

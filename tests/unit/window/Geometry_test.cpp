#include <gtest/gtest.h>

#include "FakeWindowPort.h"
#include "window/FaceDrag.h"
#include "window/WindowGeometry.h"

using namespace window;

TEST(keepOnScreen, KeepsOnePixelFromEveryScreenEdge) {
    const WindowRect screen{0, 0, 1024, 768};
    struct Row {
        WindowRect window;
        QPoint expected;
    } rows[] = {
        {{2000, 300, 265, 265}, {758, 300}},   // far right: right edge at 1023
        {{-50, -9, 265, 265}, {1, 1}},         // far left and above
        {{300, 900, 265, 265}, {300, 502}},    // below
        {{760, 503, 265, 265}, {758, 502}},    // one pixel too far each way
        {{758, 502, 265, 265}, {758, 502}},    // already inside: stays
        {{-5, 100, 1100, 900}, {1, 1}},        // larger than the screen: left and top at 1
        {{500, 100, 1100, 265}, {1, 100}},
    };
    for (const Row& r : rows) EXPECT_EQ(clampToScreen(r.window, screen), r.expected) << r.window.left;
}

TEST(Snapping, AnEdgeWithinTenPixelsOfTheWorkAreaLandsOnIt) {
    const WindowRect area{48, 0, 976, 728};  // a panel on the left and one at the bottom
    struct Row {
        int left, top;
        QPoint expected;
    } rows[] = {
        {58, 300, {48, 300}},    // 10 to the right of the left edge
        {38, 300, {48, 300}},    // 10 beyond it
        {59, 300, {59, 300}},    // 11: free
        {751, 300, {759, 300}},  // right edge 1016, 8 short of 1024
        {740, 300, {740, 300}},
        {300, 9, {300, 0}},
        {300, 454, {300, 463}},  // bottom 719 -> 728
        {300, 452, {300, 452}},  // bottom 717: 11 short
        {53, 6, {48, 0}},        // a corner snaps both ways
    };
    for (const Row& r : rows)
        EXPECT_EQ(snapToWorkArea({r.left, r.top, 265, 265}, area), r.expected) << r.left << "," << r.top;
}

TEST(keepOnScreen, NearAWorkAreaEdgeTheSnapWinsOverTheMargin) {
    FakeWindowPort port;
    port.rect = {-40, 300, 265, 265};
    keepOnScreen(port);
    EXPECT_EQ(port.rect.left, 0);  // clamped to 1, then snapped to the work area's 0
    port.rect = {300, 300, 265, 265};
    port.moves.clear();
    keepOnScreen(port);
    EXPECT_TRUE(port.moves.empty()) << "a window inside the screen is not moved";
}

TEST(Drag, TheWindowFollowsThePointerAndStopsAtTheScreenEdge) {
    struct Row {
        const char* name;
        WindowRect work;
        QPoint pointerMove;  // face coordinates of the move after a press at (100, 120)
        QPoint expected;
    } rows[] = {
        {"by the pointer's delta", {0, 0, 1024, 768}, {130, 115}, {430, 295}},
        {"past the right edge, work area away from it", {0, 0, 1000, 728}, {900, 120}, {758, 300}},
        {"past the right edge onto the work area's edge", {0, 0, 1024, 768}, {900, 120}, {759, 300}},
        {"past the bottom, above a panel", {0, 0, 1024, 728}, {100, 700}, {400, 502}},
        {"past the top left", {0, 0, 1024, 768}, {-800, -800}, {0, 0}},
    };
    for (const Row& r : rows) {
        FakeWindowPort port;
        port.work = r.work;
        DragState drag;
        dragMouseDown(drag, port, 100, 120);
        EXPECT_TRUE(port.moveCursor);
        EXPECT_TRUE(dragMouseMove(drag, port, r.pointerMove.x(), r.pointerMove.y(), true));
        EXPECT_EQ(QPoint(port.rect.left, port.rect.top), r.expected) << r.name;
        EXPECT_TRUE(drag.Dragging);
        dragMouseUp(drag, port);
        EXPECT_FALSE(drag.Dragging);
        EXPECT_FALSE(port.moveCursor);
    }
}

TEST(Drag, MovesOutsideADragLeaveTheWindowAlone) {
    FakeWindowPort port;
    DragState drag;
    EXPECT_FALSE(dragMouseMove(drag, port, 200, 200, false));  // hovering, no press
    // The press opened the menu, which took the release: the next bare move ends the drag.
    dragMouseDown(drag, port, 10, 10);
    EXPECT_FALSE(dragMouseMove(drag, port, 200, 200, false));
    EXPECT_FALSE(drag.Dragging);
    EXPECT_FALSE(port.moveCursor);
    EXPECT_TRUE(port.moves.empty());
}

TEST(Glide, TwentyStepsThatStopAtAboutSixtyNinePercent) {
    struct Row {
        QPoint from, to, end;
    } rows[] = {
        {{100, 100}, {300, 100}, {238, 100}},
        {{300, 500}, {100, 100}, {162, 223}},  // 300 - 138.29 -> 161.71 rounds to 162
        {{400, 300}, {368, 432}, {378, 391}},  // the mousephobia flight of the 265 window
        {{50, 60}, {50, 60}, {50, 60}},
    };
    for (const Row& r : rows) {
        const auto path = glidePath(r.from.x(), r.from.y(), r.to.x(), r.to.y());
        EXPECT_EQ(path.back(), r.end) << r.to.x();
    }
    const auto path = glidePath(100, 100, 300, 100);
    // Twelve equal steps of 10 pixels, then shrinking ones.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(path[i].x(), 110 + 10 * i) << i;
    EXPECT_EQ(path[12].x(), 225);  // + 5
    for (int i = 13; i < kGlideSteps; ++i) EXPECT_LE(path[i].x() - path[i - 1].x(), 4) << i;

    FakeWindowPort port;
    port.rect = {100, 100, 265, 265};
    glideTo(port, 300, 100);
    EXPECT_EQ(port.moves.size(), 20u);
    EXPECT_EQ(port.rect.left, 238);
}

TEST(Zoom, SizesOfTheFiveEntries) {
    const int expected[] = {132, 176, 265, 397, 530};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zoomSize(i, {265, 265}), QSize(expected[i], expected[i])) << i;
    EXPECT_EQ(zoomSize(1, {300, 151}), QSize(200, 100));
    EXPECT_EQ(zoomSize(-1, {265, 200}), QSize(265, 200));
}

// The face never passes the largest work area: the chosen entry while it fits, else the
// largest entry that does, else 50 % scaled down to fit with the mask's shape.
TEST(Zoom, TheFaceStaysWithinTheLargestWorkArea) {
    const struct {
        int zoom;
        QSize mask, ceiling;
        int shownZoom;
        QSize size;
    } cases[] = {
        {4, {265, 265}, {1024, 768}, 4, {530, 530}},      // fits: as chosen
        {4, {3840, 2160}, {3840, 2160}, 2, {3840, 2160}},  // the screen's size at 100 %
        {3, {3840, 2160}, {3840, 2130}, 1, {2560, 1440}},  // a panel takes the full size away
        {2, {1000, 800}, {1024, 768}, 1, {666, 533}},
        {0, {5000, 5000}, {1920, 1080}, 0, {1080, 1080}},  // too large even at 50 %: scaled
        {4, {5000, 1000}, {3840, 2160}, 1, {3333, 666}},
        {4, {265, 265}, {}, 4, {530, 530}},  // no screen to measure
    };
    for (const auto& c : cases) {
        const ShownZoom shown = zoomWithin(c.zoom, c.mask, c.ceiling);
        EXPECT_EQ(shown.zoom, c.shownZoom) << c.zoom << " " << c.mask.width() << "x" << c.mask.height();
        EXPECT_EQ(shown.size, c.size) << c.zoom << " " << c.mask.width() << "x" << c.mask.height();
    }
}

// Two monitors side by side, the second larger, lower and with a panel on top.
class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        port.monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}, {{1024, 100, 1280, 1024}, {1024, 130, 1280, 994}}};
    }
    FakeWindowPort port;
};

TEST_F(TwoMonitors, TheScreenHoldingAWindow) {
    const std::vector<WindowRect> screens = {{0, 0, 1024, 768}, {1024, 100, 1280, 1024}};
    const struct {
        WindowRect window;
        int screen;
    } rows[] = {
        {{100, 100, 265, 265}, 0},
        {{900, 300, 265, 265}, 1},     // centre 1032: on the second
        {{1000, 20, 265, 100}, 1},     // centre on neither: the larger overlap decides
        {{5000, 5000, 265, 265}, 0},   // on no screen: the primary
        {{-400, 300, 265, 265}, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(screenHolding(r.window, screens, 0), r.screen) << r.window.left;
    EXPECT_EQ(screenHolding({5000, 5000, 10, 10}, screens, 1), 1);
}

TEST_F(TwoMonitors, ADragCrossesOntoTheSecondMonitorAndStopsAtItsEdges) {
    port.rect = {700, 300, 265, 265};
    DragState drag;
    dragMouseDown(drag, port, 100, 100);
    ASSERT_TRUE(dragMouseMove(drag, port, 500, 100, true));
    EXPECT_EQ(QPoint(port.rect.left, port.rect.top), QPoint(1100, 300)) << "held back on the first monitor";
    // Off every screen past the second monitor's top: held 1 pixel inside that monitor.
    ASSERT_TRUE(dragMouseMove(drag, port, 100, -400, true));
    EXPECT_EQ(QPoint(port.rect.left, port.rect.top), QPoint(1100, 101));
    ASSERT_TRUE(dragMouseMove(drag, port, 5000, 100, true));
    EXPECT_EQ(port.rect.right(), 2304) << "snapped onto the second monitor's right edge";
}

TEST_F(TwoMonitors, KeepOnScreenUsesTheWindowsScreenOrThePrimaryOne) {
    port.rect = {2200, 500, 265, 265};  // hanging over the second monitor's right edge
    keepOnScreen(port);
    EXPECT_EQ(QPoint(port.rect.left, port.rect.top), QPoint(2039, 500));
    port.rect = {5000, 5000, 265, 265};  // stored on a monitor that is gone
    keepOnScreen(port);
    EXPECT_EQ(QPoint(port.rect.left, port.rect.top), QPoint(759, 503));
    // Grown at the first monitor's right edge, it stays on the first monitor.
    port.rect = {900, 300, 530, 530};
    keepOnScreen(port, {0, 0, 1024, 768});
    EXPECT_EQ(port.rect.right(), 1024);
}

TEST(OtherWindows, StandBesideTheClockInsideTheWorkArea) {
    const WindowRect area{0, 0, 1600, 970};  // a panel below
    const QSize size(727, 595);
    struct Row {
        WindowRect clock;
        QPoint expected;
        const char* where;
    } rows[] = {
        {{100, 100, 265, 265}, {373, 100}, "right of the clock, level with its top"},
        {{1200, 100, 265, 265}, {465, 100}, "no room on the right: on the left"},
        {{1200, 500, 265, 265}, {465, 375}, "on the left, pushed up to end at the panel"},
        {{500, 0, 900, 300}, {586, 308}, "no room beside: below, centred"},
        {{500, 650, 900, 300}, {586, 47}, "no room beside or below: above, centred"},
        {{0, 0, 1600, 970}, {873, 0}, "a clock as large as the area: inside it all the same"},
    };
    for (const Row& r : rows) {
        const QPoint at = placeBeside(r.clock, size, area);
        EXPECT_EQ(at, r.expected) << r.where;
        EXPECT_TRUE(at.x() >= area.left && at.x() + size.width() <= area.right() && at.y() >= area.top &&
                    at.y() + size.height() <= area.bottom())
            << r.where;
    }
}

TEST(OtherWindows, AStoredPlaceBeyondTheScreenComesWhollyOntoIt) {
    const WindowRect area{0, 0, 1024, 768};
    struct Row {
        WindowRect window;
        QPoint expected;
    } rows[] = {
        {{1500, 100, 727, 595}, {297, 100}},       // on a monitor unplugged on the right
        {{32767, -32767, 727, 595}, {297, 0}},     // out-of-range values
        {{100, 100, 727, 595}, {100, 100}},        // inside: stays
        {{-20, 700, 727, 595}, {0, 173}},          // over the left and bottom edges
        {{50, 50, 1200, 900}, {0, 0}},             // larger than the area: its top-left corner
    };
    for (const Row& r : rows) EXPECT_EQ(fitInto(r.window, area), r.expected) << r.window.left << "," << r.window.top;
}

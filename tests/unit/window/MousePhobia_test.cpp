/*
 * Checks where a window goes when the pointer comes near, first as pure geometry and then as a
 * whole flight. The first test feeds fixed rectangles and pointers to fleeTarget; the second runs
 * mousePhobiaFlight on a fake port and reads back the recorded moves and the final rectangle.
 */
#include <gtest/gtest.h>

#include "FakeWindowPort.h"
#include "window/MousePhobia.h"
#include "window/WindowGeometry.h"

using namespace window;

TEST(MousePhobia, WhereThe265WindowFlees) {
    const WindowRect screen{0, 0, 1024, 768};
    struct Row {
        const char* name;
        WindowRect window;
        QPoint pointer;
        // Expected new top-left corner, or nullopt when the window stays put. With the pointer at
        // (632, 432) the left edge lands at 632 - 2 * 132 = 368. At 740 a flight to x = 842 would
        // end at 842 + 265 = 1107, past 1024, so 842 - 265 = 577 is expected.
        std::optional<QPoint> target;
    } rows[] = {
        // Centre (532, 432); hw = hh = 132, R = 186.
        {"100 right: right edge to the pointer, top edge to its height", {400, 300, 265, 265}, {632, 432}, QPoint(368, 432)},
        {"150 right: beyond the side, only the vertical move", {400, 300, 265, 265}, {682, 432}, QPoint(400, 432)},
        {"on the centre: hw right and hh down", {400, 300, 265, 265}, {532, 432}, QPoint(532, 432)},
        {"beyond the side and below the centre", {400, 300, 265, 265}, {672, 482}, QPoint(400, 218)},
        {"left of and above the centre", {400, 300, 265, 265}, {500, 400}, QPoint(500, 400)},
        {"outside the circle", {400, 300, 265, 265}, {682, 582}, std::nullopt},
        {"at the circle's radius", {400, 300, 265, 265}, {718, 432}, std::nullopt},
        {"near the right edge: over to the pointer's left", {740, 300, 265, 265}, {842, 432}, QPoint(577, 432)},
        {"near the left edge: a window width right of the pointer", {10, 300, 265, 265}, {150, 432}, QPoint(415, 432)},
        {"near the bottom edge", {400, 490, 265, 265}, {532, 600}, QPoint(532, 335)},
    };
    for (const Row& r : rows) EXPECT_EQ(fleeTarget(r.window, r.pointer, screen), r.target) << r.name;
}

TEST(MousePhobia, TheFlightGlidesUnlessFearlessOrOff) {
    struct Row {
        const char* name;
        bool on, fearless;
        bool flees;
    } rows[] = {
        {"on", true, false, true},
        {"Ctrl or Alt held", true, true, false},
        {"off", false, false, false},
    };
    for (const Row& r : rows) {
        // A fresh port for each row, so moves recorded by one case can't leak into the next.
        FakeWindowPort port;
        port.pointer = {632, 432};
        port.fearless = r.fearless;
        ClockOptions options;
        options.MousePhobia = r.on;
        EXPECT_EQ(mousePhobiaFlight(port, options), r.flees) << r.name;
        if (r.flees) {
            EXPECT_EQ(port.moves.size(), 20u);
            // 69 % of the way to (368, 432), in one go.
            EXPECT_EQ(QPoint(port.rect.left, port.rect.top), glidePath(400, 300, 368, 432).back());
        } else {
            // A refused flight must leave the window untouched, not merely return false.
            EXPECT_TRUE(port.moves.empty()) << r.name;
        }
    }
}

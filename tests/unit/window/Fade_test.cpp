/*
 * Takes the clock window's fade between its chosen opacity and fully opaque through pointer
 * events, with a fake window recording each opacity it is given. The tests play the timers' part
 * themselves: they call delayElapsed for the wait after a leave and step for the fade, so nothing
 * waits in real time. One test lets the event loop run the fade instead. Lists of opacities are
 * cleared just before the part under test, so that they hold that part alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "FakeWindowPort.h"
#include "TestSupport.h"
#include "window/Transparency.h"

using window::AutoFade;

namespace {
// The fade is built on the port and the options, and the delay timer is taken from the fade, so
// the members must keep this order.
struct FadeFixture : ::testing::Test {
    FakeWindowPort port;
    ClockOptions options;
    AutoFade fade{port, options};
    QTimer& delay = *fade.delayTimer();

    // Runs the fade in progress to its end, as its timer would.
    void runFade() {
        // The guard ends a fade that never finishes after 1000 steps, and the assertion then
        // reports it.
        for (int guard = 0; fade.fading() && guard < 1000; ++guard) fade.step();
        ASSERT_FALSE(fade.fading());
    }
    // Changes the shared options first, because applyLevel takes no argument and finds the level
    // there. Level 5 puts the window at 127 at once, without a fade.
    void choose(int level) {
        options.Transparency = level;
        fade.applyLevel();
    }
};

// Checks that a fade begins at the opacity it started from, ends on its target and moves strictly
// one way, with no step larger than kStepSize. A repeated value fails too.
void expectSteadyRun(const std::vector<int>& seq, int from, int to) {
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.front(), from);
    EXPECT_EQ(seq.back(), to);
    EXPECT_GT(seq.size(), 5u) << "a fade, not a jump";
    for (size_t i = 1; i < seq.size(); ++i) {
        const int step = seq[i] - seq[i - 1];
        EXPECT_TRUE(from > to ? (step < 0 && step >= -AutoFade::kStepSize) : (step > 0 && step <= AutoFade::kStepSize))
            << "step " << i << ": " << seq[i - 1] << " -> " << seq[i];
    }
}
}  // namespace

TEST(TransparencyLevels, OpacityOfEachLevel) {
    // Level i is about 255 * (10 - i) / 10, but no single rounding gives these values: level 1
    // turns 229.5 into 230, level 5 turns 127.5 into 127, and level 3 is 180 where the sum gives
    // 178.5.
    const int expected[] = {255, 230, 204, 180, 153, 127, 102, 76, 51, 25};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(window::levelOpacity(i), expected[i]) << i;
    EXPECT_EQ(window::levelOpacity(-1), 255);
}

TEST_F(FadeFixture, AutoFadesOutThreeSecondsAfterLeavingAndInOnReturn) {
    choose(5);  // 50 %
    EXPECT_EQ(port.alpha, 127);
    fade.mouseEnter();
    runFade();
    EXPECT_EQ(port.alpha, 255);

    port.opacities.clear();
    fade.mouseLeave();
    EXPECT_TRUE(delay.isActive());
    EXPECT_EQ(delay.interval(), 3000);
    EXPECT_TRUE(port.opacities.empty()) << "nothing changes before the delay";
    fade.delayElapsed();
    EXPECT_FALSE(delay.isActive());
    runFade();
    expectSteadyRun(port.opacities, 255, 127);

    port.opacities.clear();
    fade.mouseEnter();
    runFade();
    expectSteadyRun(port.opacities, 127, 255);
}

TEST_F(FadeFixture, TheOppositeEventCutsAFadeOutShort) {
    choose(8);  // 80 %: opacity 51
    fade.mouseEnter();
    runFade();
    fade.mouseLeave();
    fade.delayElapsed();
    // Five steps must leave the fade between its ends, or there would be nothing to cut short.
    for (int i = 0; i < 5; ++i) fade.step();
    const int halfway = port.alpha;
    ASSERT_GT(halfway, 51);
    ASSERT_LT(halfway, 255);

    port.opacities.clear();
    fade.mouseEnter();  // the pointer is back while the clock fades
    runFade();
    expectSteadyRun(port.opacities, halfway, 255);
    EXPECT_EQ(port.alpha, 255) << "never left see-through under the pointer";
}

TEST_F(FadeFixture, ComingBackWithinTheDelayStopsTheFadeOut) {
    choose(3);
    fade.mouseEnter();
    runFade();
    fade.mouseLeave();
    ASSERT_TRUE(delay.isActive());
    fade.mouseEnter();
    EXPECT_FALSE(delay.isActive());
    EXPECT_EQ(port.alpha, 255);
}

TEST_F(FadeFixture, NoTimerWithoutAutoOrWithoutTransparency) {
    choose(0);
    port.opacities.clear();
    fade.mouseLeave();
    EXPECT_FALSE(delay.isActive()) << "\"No Transparency\" starts no timer";

    choose(6);
    // Set without applyLevel, so the pointer events have to see the new option by themselves.
    options.AutoTransparency = false;
    port.opacities.clear();
    fade.mouseEnter();
    fade.mouseLeave();
    EXPECT_FALSE(delay.isActive());
    EXPECT_FALSE(fade.fading());
    EXPECT_TRUE(port.opacities.empty());
}

TEST_F(FadeFixture, ALevelChosenUnderThePointerAppliesAtOnce) {
    choose(2);
    fade.mouseEnter();  // fade-in under way
    ASSERT_TRUE(fade.fading());
    choose(7);  // "70%" while the pointer is over the face
    EXPECT_EQ(port.alpha, 76);
    EXPECT_FALSE(fade.fading()) << "the fade-in must not undo the choice";
    // A late tick of the cancelled fade must leave the chosen opacity alone.
    fade.step();
    EXPECT_EQ(port.alpha, 76);
}

TEST_F(FadeFixture, OurOwnMenuTakingThePointerIsNoLeave) {
    choose(3);
    fade.mouseEnter();
    runFade();
    choose(7);  // from the menu, the pointer resting on the face
    fade.mouseLeave(/*stillOver=*/true);
    EXPECT_FALSE(delay.isActive());
    fade.mouseEnter(/*givenBack=*/true);  // the menu closed and gave the pointer back
    EXPECT_FALSE(fade.fading());
    EXPECT_EQ(port.alpha, 76);
    fade.mouseLeave();  // now it really leaves, and comes back
    EXPECT_TRUE(delay.isActive());
    fade.mouseEnter();
    runFade();
    EXPECT_EQ(port.alpha, 255);
}

TEST_F(FadeFixture, AtFullOpacityEnteringIsASingleStep) {
    choose(4);
    // Set behind the fade's back: level 4 stands for 153, so a single write of 255 shows that the
    // fade starts from the window's real opacity.
    port.alpha = 255;
    port.opacities.clear();
    fade.mouseEnter();
    EXPECT_EQ(port.opacities, std::vector<int>{255});
    EXPECT_FALSE(fade.fading());
}

TEST_F(FadeFixture, TheTimersRunAWholeFadeInTheEventLoop) {
    choose(5);
    fade.mouseLeave();
    fade.mouseEnter();
    EXPECT_FALSE(delay.isActive()) << "coming back stops the delay";
    waitUntil([&] { return port.alpha == 255; });
    EXPECT_EQ(port.alpha, 255);
    EXPECT_FALSE(fade.fading());
    EXPECT_TRUE(delay.isSingleShot());
}

TEST_F(FadeFixture, AFadeOutStartsWhereTheWindowStandsNeverFullyOpaqueFirst) {
    choose(3);
    fade.mouseEnter();
    runFade();
    choose(7);  // chosen from the menu over the face: 76 at once
    port.opacities.clear();
    fade.mouseLeave();
    fade.delayElapsed();
    runFade();
    // The window already stands at its target of 76, but the fade out must still write an opacity,
    // or the loop below would check nothing.
    ASSERT_FALSE(port.opacities.empty());
    for (int alpha : port.opacities) EXPECT_LE(alpha, 76) << "no flash of full opacity before the fade";
    EXPECT_EQ(port.alpha, 76);
}

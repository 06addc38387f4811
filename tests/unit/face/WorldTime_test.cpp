#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "face/WorldTime.h"

namespace {

ClockOptions twelveHourDial() {
    ClockOptions o;
    o.Clocks = ClockCycle::Hours12;
    o.Marks = MarkStyle::Dots;
    return o;
}

double frac(double v) { return v - std::floor(v); }

// Position of a hand on a 60-step dial (minutes/seconds) or a 12-step dial (hours).
double onDial(double turn, int steps) { return frac(turn) * steps; }

}  // namespace

TEST(DayNumber, CountsEveryFourthYearAsLeap) {
    // Differences only: one day, one leap February, a century year counted as leap.
    EXPECT_EQ(dayNumber(2024, 3, 1) - dayNumber(2024, 2, 28), 2);
    EXPECT_EQ(dayNumber(2023, 3, 1) - dayNumber(2023, 2, 28), 1);
    EXPECT_EQ(dayNumber(1900, 3, 1) - dayNumber(1900, 2, 28), 2);
    EXPECT_EQ(dayNumber(1970, 1, 2) - dayNumber(1970, 1, 1), 1);
    EXPECT_EQ(dayNumber(1, 1, 1), 399);  // trunc(0 * 365.25) + trunc(13 * 30.6 + 0.7) + 1
}

TEST(WorldTime, CycleTable) {
    struct Row {
        ClockCycle cycle;
        int divisions;
        double period;
    };
    const Row rows[] = {
        {ClockCycle::Hours6, 6, 21600},      {ClockCycle::Hours12, 12, 43200},
        {ClockCycle::Hours24, 24, 86400},    {ClockCycle::Hours168, 14, 604800},
        {ClockCycle::MoonMonth, 24, 2551442.8},
        {ClockCycle::MercuryDay, 24, std::bit_cast<double>(uint64_t{0x415358D000000001})},
        {ClockCycle::VenusDay, 24, 20995200}, {ClockCycle::MarsDay, 24, 88620},
        {ClockCycle::JupiterDay, 24, 35729},  {ClockCycle::SaturnDay, 24, 38430},
        {ClockCycle::UranusDay, 24, 62040},   {ClockCycle::NeptuneDay, 24, 57780},
        {ClockCycle::PlutoDay, 24, 551232},   {ClockCycle::FemalePeriod, 24, 2332800},
        {ClockCycle::None, 12, 720},
    };
    for (const Row& r : rows) {
        ClockOptions o;
        o.Marks = MarkStyle::Dots;
        o.Clocks = r.cycle;
        const CycleSpec c = chooseCycle(o);
        EXPECT_EQ(c.CycleDivisions, r.divisions) << static_cast<int>(r.cycle);
        EXPECT_EQ(c.CyclePeriod, r.period) << static_cast<int>(r.cycle);
    }
    EXPECT_GT(chooseCycle([] { ClockOptions o; o.Marks = MarkStyle::Dots; o.Clocks = ClockCycle::MercuryDay; return o; }()).CyclePeriod, 5071680.0);
}

// The worked example and the edge cases of world time as one table: the options, the
// local time, and where the three hands must stand (hour on a 12-step dial, minute and
// second on 60-step dials; the minute hand moves in whole minutes).

TEST(WorldTime, HandsAtKnownMoments) {
    struct Case {
        const char* what;
        ClockOptions options;
        LocalDateTime now;
        double hour, minute, second;
    };
    ClockOptions rb4 = twelveHourDial();
    rb4.WorldTimeStart = 4;
    ClockOptions rb4DateOnly = rb4;
    rb4DateOnly.DateOnly = true;
    ClockOptions skinNative24 = twelveHourDial();
    skinNative24.Marks = MarkStyle::SkinNative;
    skinNative24.Clocks = ClockCycle::Hours24;
    ClockOptions rb12 = twelveHourDial();
    rb12.WorldTimeStart = 12;

    const Case cases[] = {
        {"worked example", twelveHourDial(), {2026, 12, 15, 10, 30, 15}, 10.50416, 30, 15},
        {"default start at 15:45:30", twelveHourDial(), {2026, 12, 15, 15, 45, 30}, 3.75833, 45, 30},
        {"rb4 at its start time", rb4, {2026, 12, 15, 22, 28, 46}, 0, 0, 0},
        {"rb4 date only at midnight", rb4DateOnly, {2026, 12, 16, 0, 0, 0}, 0, 0, 0},
        {"skin native runs on 12 hours", skinNative24, {2026, 12, 15, 15, 0, 0}, 3, 0, 0},
        {"rb12 counts from 09:03:12", rb12, {2026, 12, 15, 9, 3, 12}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const WorldTimeResult r = computeWorldTime(c.options, c.now);
        EXPECT_NEAR(onDial(r.HourTurn, 12), c.hour, 1e-3) << c.what;
        EXPECT_NEAR(onDial(r.MinuteTurn, 60), c.minute, 1e-6) << c.what;
        EXPECT_NEAR(onDial(r.SecondTurn, 60), c.second, 1e-6) << c.what;
    }
}

// What a screen reader hears is what the hands show.
TEST(WorldTime, TheSpokenReadingIsWhereTheHandsStand) {
    ClockOptions rb4 = twelveHourDial();
    rb4.WorldTimeStart = 4;
    ClockOptions mars = twelveHourDial();
    mars.Clocks = ClockCycle::MarsDay;
    ClockOptions moon = twelveHourDial();  // "People at the Moon"
    moon.WorldTimeStart = 7;
    const struct {
        ClockOptions options;
        LocalDateTime now;
        bool seconds;
        const char* expected;
    } cases[] = {
        {twelveHourDial(), {2026, 12, 15, 10, 30, 15}, true, "10:30:15 on a dial of 12 divisions"},
        {twelveHourDial(), {2026, 12, 15, 15, 45, 30}, false, "3:45 on a dial of 12 divisions"},
        {rb4, {2026, 12, 15, 22, 28, 46}, true, "12:00:00 on a dial of 12 divisions"},  // the top is 12, not 0
        // A minute turn of 33.99999999999977 sixtieths: the hand stands on 34.
        {moon, {2024, 5, 17, 10, 30, 15}, true, "7:34:03 on a dial of 12 divisions"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialReading(computeWorldTime(c.options, c.now), c.seconds).toStdString(), c.expected);
    // Another dial names its own divisions.
    const WorldTimeResult r = computeWorldTime(mars, {2026, 12, 15, 10, 30, 15});
    EXPECT_TRUE(dialReading(r, false).endsWith(QStringLiteral(" on a dial of %1 divisions").arg(r.MarkDivisions)));
}

TEST(WorldTime, WorkedExampleValues) {
    const WorldTimeResult r = computeWorldTime(twelveHourDial(), {2026, 12, 15, 10, 30, 15});
    EXPECT_EQ(r.ElapsedSeconds % 43200, 37815);
    EXPECT_NEAR(r.HourTurn, 0.875347, 1e-5);
    EXPECT_DOUBLE_EQ(frac(r.MinuteTurn), 0.5);
    EXPECT_DOUBLE_EQ(frac(r.SecondTurn), 0.25);
}

TEST(WorldTime, StartsAndShifts) {
    const LocalDateTime now{2000, 1, 1, 0, 0, 0};
    ClockOptions o = twelveHourDial();
    o.WorldTimeStart = 3;  // Unix zero time
    EXPECT_EQ(computeWorldTime(o, now).ElapsedSeconds, 946684800);

    // rb12 starts in 1776 although its caption says 1779.
    o.WorldTimeStart = 12;
    const int64_t e12 = computeWorldTime(o, {1776, 7, 5, 9, 3, 12}).ElapsedSeconds;
    EXPECT_EQ(e12, 86400);

    // rb15 lies 1623 years of 365.25 days before 1000-03-01 07:23:00.
    o.WorldTimeStart = 15;
    EXPECT_EQ(computeWorldTime(o, {1000, 3, 1, 7, 23, 0}).ElapsedSeconds, 51217984800);

    // A start in the future gives a negative count, used unchanged.
    o.WorldTimeStart = 1;
    o.Birthday = {2030, 1, 1, 0, 0, 0};
    EXPECT_EQ(computeWorldTime(o, {2029, 12, 31, 23, 59, 0}).ElapsedSeconds, -60);

    // The birthday picker's time counts unless "Use Date only" is on.
    o.Birthday = {1990, 6, 1, 12, 0, 0};
    const int64_t withTime = computeWorldTime(o, now).ElapsedSeconds;
    o.DateOnly = true;
    EXPECT_EQ(computeWorldTime(o, now).ElapsedSeconds - withTime, 12 * 3600);
}

TEST(WorldTime, LastPeriodOverridesTheHandsNotTheMarks) {
    ClockOptions o = twelveHourDial();
    o.WorldTimeStart = 14;
    o.PeriodBeforeLast = {2026, 11, 1, 8, 0, 0};
    o.LastPeriod = {2026, 11, 29, 8, 0, 0};
    const WorldTimeResult atStart = computeWorldTime(o, {2026, 11, 29, 8, 0, 0});
    EXPECT_EQ(atStart.CyclePeriod, 2419200);
    EXPECT_EQ(atStart.CycleDivisions, 24);
    EXPECT_EQ(atStart.MarkDivisions, 12);
    EXPECT_NEAR(frac(atStart.HourTurn), 0, 1e-12);
    const WorldTimeResult later = computeWorldTime(o, {2026, 12, 27, 8, 0, 0});
    EXPECT_NEAR(frac(later.HourTurn), 0, 1e-12);

    // A last period not later than the one before gives 27 days.
    o.LastPeriod = o.PeriodBeforeLast;
    EXPECT_EQ(computeWorldTime(o, {2026, 12, 1, 0, 0, 0}).CyclePeriod, 2332800);
}

TEST(WorldTime, NegativeElapsedKeepsTheSignOfTheDividend) {
    const HandTurns t = computeHandTurns(-90, 43200, 12);
    EXPECT_DOUBLE_EQ(t.SecondTurn, -1.5);
    EXPECT_DOUBLE_EQ(t.MinuteTurn, -1.0 / 60);
    EXPECT_NEAR(t.HourTurn, -90.0 / 43200, 1e-15);
}

TEST(WorldTime, AnglesUsePiPrimeInBothDirections) {
    EXPECT_DOUBLE_EQ(handAngle(0, false), 3.14262);
    EXPECT_DOUBLE_EQ(handAngle(0, true), 1.57131);
    EXPECT_DOUBLE_EQ(handAngle(0.25, false), 3.14262 - 6.28524 * 0.25);
    // A turn of 0 points straight up in both directions: sin/cos placement of the face.
    EXPECT_NEAR(std::cos(handAngle(0, false)), -1, 1e-4);
    EXPECT_NEAR(-std::sin(handAngle(0, true)), -1, 1e-4);
}

TEST(WorldTime, WholeTurnsDoNotMoveTheHands) {
    // The minute and second turns count hundreds of revolutions; with pi' the hands would
    // drift with them. 423.25 and -0.75 turns point where 0.25 does.
    for (bool reverse : {false, true}) {
        EXPECT_NEAR(handAngle(423.25, reverse), handAngle(0.25, reverse), 1e-9);
        EXPECT_NEAR(handAngle(-0.75, reverse), handAngle(0.25, reverse), 1e-9);
    }
}

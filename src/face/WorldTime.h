#pragma once
#include <QString>
#include <cstdint>

#include "options/ClockOptions.h"
#include "platform/Clock.h"

// Day number of a date: every fourth year a leap year, century years included.
// Only differences of day numbers mean anything.
int32_t dayNumber(uint16_t year, uint16_t month, uint16_t day);

struct CycleSpec {
    double CyclePeriod;  // seconds of one revolution of the hour hand
    int CycleDivisions;  // divisions of the dial, also the number of marks
};

// The dial cycle of the options (12-hour dial for Skin Native marks,
// the 12-minute row when no cycle is selected).
CycleSpec chooseCycle(const ClockOptions& options);

struct WorldTimeResult {
    double CyclePeriod = 0;
    int CycleDivisions = 0;  // the divisions the hands use (24 from the last female period)
    int MarkDivisions = 0;   // the divisions the marks use (the dial cycle's)
    int64_t ElapsedSeconds = 0;
    double HourTurn = 0, MinuteTurn = 0, SecondTurn = 0;
    double HourAngle = 0, MinuteAngle = 0, SecondAngle = 0;
};

// Whole seconds from the chosen start of world's time to now. Counting from the last
// female period sets `cycle` to that period's own length.
int64_t computeElapsedSeconds(const ClockOptions& options, const LocalDateTime& now,
                              CycleSpec& cycle);

struct HandTurns {
    double HourTurn, MinuteTurn, SecondTurn;
};
// How far each hand has turned: whole turns of the hour hand's period and its divisions.
HandTurns computeHandTurns(int64_t elapsed, double period, int divisions);
// The angle the face draws a hand at, with pi' = 3.14262.
double handAngle(double turn, bool reverse);

// What the hands show, in words a screen reader speaks: "3:25:10 on a dial of 12 divisions"
// (the hour hand's division, 0 read as the top one, then the minute and second hands' places
// on a dial of sixty); without the seconds when the face shows no second hand.
QString dialReading(const WorldTimeResult& time, bool withSeconds);

// The whole world time of one tick.
WorldTimeResult computeWorldTime(const ClockOptions& options, const LocalDateTime& now);

constexpr double kPiPrime = 3.14262;
constexpr double kHalfPiPrime = 1.57131;
constexpr double kTwoPiPrime = 6.28524;
constexpr double kThreeHalfPiPrime = 4.71393;

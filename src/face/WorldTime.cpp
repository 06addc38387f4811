#include "face/WorldTime.h"

#include <bit>
#include <algorithm>
#include <cmath>

int32_t dayNumber(uint16_t year, uint16_t month, uint16_t day) {
    int y = year, m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    return static_cast<int32_t>(std::trunc(y * 365.25) + std::trunc(m * 30.6 + 0.7) + day);
}

namespace {
struct CycleRow {
    ClockCycle member;
    int divisions;
    double period;
};

const CycleRow kCycles[] = {
    {ClockCycle::Hours6, 6, 21600},
    {ClockCycle::Hours12, 12, 43200},
    {ClockCycle::Hours24, 24, 86400},
    {ClockCycle::Hours168, 14, 604800},
    {ClockCycle::MoonMonth, 24, 2551442.8},
    // 58.7 days as the double whose bits are 0x415358D000000001, one ulp above 5071680.
    {ClockCycle::MercuryDay, 24, std::bit_cast<double>(uint64_t{0x415358D000000001})},
    {ClockCycle::VenusDay, 24, 20995200},
    {ClockCycle::MarsDay, 24, 88620},
    {ClockCycle::JupiterDay, 24, 35729},
    {ClockCycle::SaturnDay, 24, 38430},
    {ClockCycle::UranusDay, 24, 62040},
    {ClockCycle::NeptuneDay, 24, 57780},
    {ClockCycle::PlutoDay, 24, 551232},
    {ClockCycle::FemalePeriod, 24, 2332800},
};

struct StartRow {
    int choice;  // WorldTimeStart: the start choice, 1..16
    int year, month, day, hour, minute, second;
};

// The order in which the start choices are tested; the birthday (1) and the last female
// period (14) take their pickers.
const StartRow kStarts[] = {
    {2, 1, 1, 1, 0, 0, 0},         {1, 0, 0, 0, 0, 0, 0},
    {3, 1970, 1, 1, 0, 0, 0},      {4, 1957, 10, 4, 22, 28, 46},
    {5, 1961, 4, 12, 6, 12, 10},   {6, 1959, 9, 14, 0, 2, 24},
    {7, 1969, 7, 21, 2, 56, 12},   {8, 1997, 2, 23, 10, 23, 45},
    {9, 671, 4, 20, 5, 10, 0},     {15, 1000, 3, 1, 7, 23, 0},
    {16, 1886, 5, 8, 10, 12, 0},   {10, 1963, 10, 14, 10, 20, 10},
    {11, 1895, 5, 7, 12, 10, 5},   {12, 1776, 7, 4, 9, 3, 12},
    {13, 1945, 5, 9, 10, 11, 10},  {14, 0, 0, 0, 0, 0, 0},
};

constexpr int64_t kPellonShift = 51217984800;  // 1623 years of 365.25 days

int32_t dayNumberOf(const LocalDateTime& t) {
    return dayNumber(static_cast<uint16_t>(t.year), static_cast<uint16_t>(t.month),
                     static_cast<uint16_t>(t.day));
}
}  // namespace

CycleSpec chooseCycle(const ClockOptions& options) {
    if (options.Marks == MarkStyle::SkinNative) return {43200, 12};
    for (const CycleRow& row : kCycles)
        if (options.Clocks == row.member) return {row.period, row.divisions};
    return {720, 12};
}

int64_t computeElapsedSeconds(const ClockOptions& options, const LocalDateTime& now,
                              CycleSpec& cycle) {
    const int32_t nowDays = dayNumberOf(now);

    // No choice made: the start falls back to the second choice.
    const StartRow* chosen = &kStarts[0];
    for (const StartRow& row : kStarts)
        if (options.WorldTimeStart == row.choice) {
            chosen = &row;
            break;
        }

    int32_t startDays = 0;
    int startHour = chosen->hour, startMinute = chosen->minute, startSecond = chosen->second;
    if (chosen->choice == 1) {
        const LocalDateTime& b = options.Birthday;
        startDays = dayNumberOf(b);
        startHour = b.hour;
        startMinute = b.minute;
        startSecond = b.second;
    } else if (chosen->choice == 14) {
        const int32_t beforeDays = dayNumberOf(options.PeriodBeforeLast);
        const LocalDateTime& last = options.LastPeriod;
        startDays = dayNumberOf(last);
        startHour = last.hour;
        startMinute = last.minute;
        startSecond = last.second;
        cycle.CycleDivisions = 24;
        cycle.CyclePeriod = static_cast<double>(static_cast<int64_t>(startDays - beforeDays) * 86400);
        if (!(cycle.CyclePeriod > 0)) cycle.CyclePeriod = 2332800;
    } else {
        startDays = dayNumber(static_cast<uint16_t>(chosen->year), static_cast<uint16_t>(chosen->month),
                              static_cast<uint16_t>(chosen->day));
    }

    if (options.DateOnly) startHour = startMinute = startSecond = 0;

    int64_t elapsed = static_cast<int64_t>(nowDays - startDays) * 86400 +
                      (now.hour * 3600 + now.minute * 60 + now.second) -
                      (startHour * 3600 + startMinute * 60 + startSecond);
    if (chosen->choice == 15) elapsed += kPellonShift;
    return elapsed;
}

HandTurns computeHandTurns(int64_t elapsed, double period, int divisions) {
    const double E = static_cast<double>(elapsed);
    const double P = period;
    const int N = divisions;
    HandTurns t{};

    const double q = E / (P / N);
    const int64_t tq = static_cast<int64_t>(std::trunc(q));
    t.HourTurn = (static_cast<double>(tq % N) + (q - std::trunc(q))) / N;

    const double u = (P / N) / 60;
    // The low 32 bits of the truncated value, as a signed 32-bit integer.
    const int32_t k = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(E / u))));
    const int32_t p32 = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(P))));
    t.MinuteTurn = p32 != 0 ? static_cast<double>(k % p32) / u : 0.0;

    const int64_t p64 = static_cast<int64_t>(std::trunc(P));
    t.SecondTurn = p64 != 0 ? static_cast<double>(elapsed % p64) / u : 0.0;
    return t;
}

double handAngle(double turn, bool reverse) {
    // Only the position within the revolution counts. The minute and second turns run to
    // hundreds of revolutions, and with pi' a whole revolution is not quite 2 pi, so the
    // whole turns are dropped first or the hands would drift by up to a radian.
    const double within = turn - std::floor(turn);
    return (reverse ? kHalfPiPrime : kPiPrime) - 2 * kPiPrime * within;
}

QString dialReading(const WorldTimeResult& t, bool withSeconds) {
    // Whole marks passed on a dial of `count` marks. A turn a rounding error short of a mark
    // (33.99999999999977 of 60) reads as the mark, where its hand is drawn: a millionth of a
    // step is far below a pixel of any hand.
    const auto marksPassed = [](double turn, int count) {
        double at = (turn - std::floor(turn)) * count;
        if (const double mark = std::round(at); std::abs(at - mark) < 1e-6) at = mark;
        return std::clamp(static_cast<int>(std::floor(at)) % count, 0, count - 1);
    };
    const int n = std::max(1, t.CycleDivisions);
    int hour = marksPassed(t.HourTurn, n);
    if (hour == 0) hour = n;
    const auto sixtieth = [&](double turn) {
        return QStringLiteral("%1").arg(marksPassed(turn, 60), 2, 10, QLatin1Char('0'));
    };
    QString reading = QString::number(hour) + QLatin1Char(':') + sixtieth(t.MinuteTurn);
    if (withSeconds) reading += QLatin1Char(':') + sixtieth(t.SecondTurn);
    return reading + QStringLiteral(" on a dial of %1 divisions").arg(t.MarkDivisions);
}

WorldTimeResult computeWorldTime(const ClockOptions& options, const LocalDateTime& now) {
    WorldTimeResult r;
    CycleSpec cycle = chooseCycle(options);
    r.MarkDivisions = cycle.CycleDivisions;
    r.ElapsedSeconds = computeElapsedSeconds(options, now, cycle);
    r.CyclePeriod = cycle.CyclePeriod;
    r.CycleDivisions = cycle.CycleDivisions;
    const HandTurns turns = computeHandTurns(r.ElapsedSeconds, r.CyclePeriod, r.CycleDivisions);
    r.HourTurn = turns.HourTurn;
    r.MinuteTurn = turns.MinuteTurn;
    r.SecondTurn = turns.SecondTurn;
    r.HourAngle = handAngle(r.HourTurn, options.ReverseDirection);
    r.MinuteAngle = handAngle(r.MinuteTurn, options.ReverseDirection);
    r.SecondAngle = handAngle(r.SecondTurn, options.ReverseDirection);
    return r;
}

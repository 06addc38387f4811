/*
 * Turns a number of elapsed seconds into the texts of a fixed table of statistics, such as heart
 * beats or distances. The seconds are converted once into larger time units, kept together with a
 * distance divisor; a table row computes its value from these, and the number formatter writes it
 * with the given marks and decimals before the unit is added. The metric flag picks the divisor
 * and the distance suffix together, so that number and unit agree. The texts come out in table
 * order, which is what ties a text to its row. No state is kept between calls.
 */
#include "statistics/LifeStatistics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/LocaleFormats.h"

// Collects the user's two marks in one value. formatNumber takes its marks as an argument, so
// another pair can be passed without touching the locale.
NumberMarks NumberMarks::user() { return {LocaleFormats::thousandsSeparator(), LocaleFormats::decimalMark()}; }

// Rounds decimal text, not the binary value: 15 significant digits are printed, cut at the wanted
// place, padded with zeros and grouped. With 2 decimals 1234.565 gives the digits 123456500000000
// and pointPos 4; the digit at index 6 is a 5, so 123456 becomes 123457 and the text is "1,234.57"
// with comma and point as marks. The table asks for 0 or 2 decimals; a negative count is not
// provided for.
QString formatNumber(double value, int decimals, NumberMarks marks) {
    // These two leave first because they print as words, without the digits and exponent that the
    // steps below take apart.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // 15 significant decimal digits of the magnitude: digits d0..d14 and the number of
    // digits before the decimal mark (pointPos), which may be <= 0 or > 15.
    char buf[40];
    // The magnitude is printed without its sign, so that rounding up below moves away from zero
    // for negative values too. The sign is added again at the end.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    // Only digits are collected, so it does not matter which decimal mark the C locale makes
    // snprintf write.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    // The exponent counts from the first digit, hence the 1 added: 1234.565 prints with e+03 and
    // gives 4, while 0.0004 prints with e-04 and gives -3, meaning three zeros between the mark
    // and the first digit.
    int pointPos = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    // Negative zero is not less than zero, so it is written without a sign.
    const bool negative = value < 0;

    // Keep the digits up to `decimals` places after the mark; round the rest half away from zero.
    const int keep = pointPos + decimals;
    // The first digit lies more than one place beyond the last one shown, so the value is below
    // half a unit of that place and nothing can round up. With 2 decimals 0.0004 gives keep -1 and
    // ends as "0.00".
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        // keep is the index of the first digit dropped, and that digit alone decides. It must be
        // read before the resize cuts it off.
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            // The carry runs to the left: a 9 turns into 0 and passes it on, and the first digit
            // that is not a 9 takes it and ends the loop.
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            // The carry ran off the front, so a new leading 1 is needed and the mark moves one
            // place right: 999.999 at 2 decimals goes from 99999 to 100000 with pointPos 4, giving
            // "1,000.00". The same step serves keep 0, where no digit is left: 0.005 becomes a
            // lone 1 with pointPos -1 and ends as "0.01".
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Pad to a full set of integer and fraction digits.
    if (pointPos < 0) {
        // Writes out the zeros that a negative pointPos stood for, so that pointPos can serve as
        // an index into the digits from here on. For 0.005 the lone 1 becomes 01.
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    // Large values run out of their 15 digits and are filled with zeros: 1234567890123456 without
    // decimals reads 1,234,567,890,123,460. After this step both substr calls below find all the
    // digits they ask for.
    if (static_cast<int>(digits.size()) < pointPos + decimals)
        digits.append(static_cast<size_t>(pointPos + decimals) - digits.size(), '0');

    std::string intPart = digits.substr(0, static_cast<size_t>(pointPos));
    const std::string frac = digits.substr(static_cast<size_t>(pointPos), static_cast<size_t>(decimals));
    // Below 1 the integer part is empty, and for zero it is a single 0; both find no other digit
    // and become "0", so a digit always stands before the mark.
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string("0") : intPart.substr(nz);

    QString out;
    out.reserve(static_cast<int>(intPart.size() + intPart.size() / 3 + frac.size() + 2));
    // A negative value keeps its sign also when it rounds to zero ("-0.00"): the reader
    // sees which side of zero it lies on, as with every other negative value.
    if (negative) out += QLatin1Char('-');
    for (size_t i = 0; i < intPart.size(); ++i) {
        // Counts the digits still to come, so the groups line up from the right: in 1234567 a mark
        // goes before the 2 and before the 5. The test on i keeps one from leading a number such
        // as 123456.
        if (i > 0 && (intPart.size() - i) % 3 == 0) out += marks.thousands;
        out += QLatin1Char(intPart[i]);
    }
    // Without decimals the mark is left out as well, so whole numbers do not end in one.
    if (decimals > 0) {
        out += marks.decimal;
        out += QLatin1String(frac.data(), static_cast<qsizetype>(frac.size()));
    }
    return out;
}

// Each unit is the whole span expressed in that unit with its fraction, not a part of a calendar
// breakdown: 36 hours give Hours 36 and Days 1.5. Negative seconds pass through and give negative
// quantities.
LifeQuantities LifeQuantities::from(int64_t elapsedSeconds, double distanceDivisor) {
    LifeQuantities q{};
    q.S = static_cast<double>(elapsedSeconds);
    q.Minutes = q.S / 60;
    q.Hours = q.S / 60 / 60;
    q.Days = q.S / 60 / 60 / 24;
    // Months have a fixed length of 30.5 days, which makes a year of twelve 366 days: 31622400
    // seconds are exactly 12 months and 1 year. Statistics based on months or years therefore
    // drift slightly from calendar dates.
    q.Months = q.S / 60 / 60 / 24 / 30.5;
    q.Years = q.Months / 12;
    q.D = distanceDivisor;
    return q;
}

// The divisor converts kilometres to the unit that the suffix names, so the two must be changed
// together. The leading space belongs to the suffix, since nothing is put between number and unit.
UnitChoice unitChoice(bool metric) {
    // 1.609 as the window has always used it, not 1.609344.
    return metric ? UnitChoice{1.0, QStringLiteral(" km")} : UnitChoice{1.609, QStringLiteral(" miles")};
}

namespace {
using Q = LifeQuantities;
// A row's kind must match its formula: kDist rows divide by q.D and leave their suffix empty,
// because the unit comes from UnitChoice; kFixed rows carry their own suffix and must not divide
// by q.D, or the number would change with the metric setting while the unit stayed.
constexpr SuffixKind kNone = SuffixKind::None, kFixed = SuffixKind::Fixed, kDist = SuffixKind::Distance;

// The values keep the order of operations they were given in, so that every digit shown
// is the one this table has always produced (the Earth and Moon rows divide by 1000,
// the other planets do not; the nervous signal has no division by 1000).
const std::array<StatisticRow, kStatisticRowCount> kRows = {{
    {"Common", "Label1", "Current Time:", "Label2", nullptr, 0, kNone, ""},
    {"Common", "Label3", "Life in months:", "Label4", [](const Q& q) { return q.Months; }, 2, kNone, ""},
    {"Common", "Label5", "Life in days:", "Label6", [](const Q& q) { return q.Days; }, 2, kNone, ""},
    {"Common", "Label7", "Life in Hours:", "Label8", [](const Q& q) { return q.Hours; }, 2, kNone, ""},
    {"Common", "Label9", "Life in Minutes:", "Label10", [](const Q& q) { return q.Minutes; }, 0, kNone, ""},
    {"Common", "Label11", "Life in Seconds:", "Label12", [](const Q& q) { return q.S; }, 0, kNone, ""},

    {"Body", "Label13", "Hair Length:", "Label14", [](const Q& q) { return q.Months * 15 / 100; }, 2, kFixed, " m"},
    {"Body", "Label15", "Nail Length:", "Label16", [](const Q& q) { return q.Months * 0.238; }, 2, kFixed, " m"},
    {"Body", "Label17", "Heart beats:", "Label18", [](const Q& q) { return q.Minutes * 60; }, 0, kFixed, " times"},
    {"Body", "Label19", "Continuous blinks:", "Label20", [](const Q& q) { return q.S * 2.5; }, 0, kFixed, " times"},
    {"Body", "Label21", "Blood path:", "Label22", [](const Q& q) { return q.S * 0.5 / 1000 / q.D; }, 2, kDist, ""},
    {"Body", "Label23", "Nervous signal path:", "Label24", [](const Q& q) { return q.S * 10 / q.D; }, 2, kDist, ""},
    {"Body", "Label25", "Mass of blood thrown by heart:", "Label26", [](const Q& q) { return q.Minutes * 3.6; }, 2, kFixed, " kg"},
    {"Body", "Label27", "Saliva's volume:", "Label28", [](const Q& q) { return q.Months * 12.8; }, 2, kFixed, " l"},
    {"Body", "Label29", "Time spent on eat:", "Label30", [](const Q& q) { return q.Months * 0.04375; }, 2, kFixed, " years"},
    {"Body", "Label31", "Eaten Eggs:", "Label32", [](const Q& q) { return q.Months * 7.604; }, 2, kFixed, " eggs"},
    {"Body", "Label33", "Eaten Chocolate:", "Label34", [](const Q& q) { return q.Months * 0.167; }, 2, kFixed, " kg"},
    {"Body", "Label35", "Time spent on phone:", "Label36", [](const Q& q) { return q.Months * 0.0026042; }, 2, kFixed, " years"},

    {"Earth", "Label37", "Born:", "Label38", [](const Q& q) { return q.Years * 150000000; }, 0, kFixed, " people"},
    {"Earth", "Label39", "Died:", "Label40", [](const Q& q) { return q.Years * 75000000; }, 0, kFixed, " people"},
    {"Earth", "Label41", "Eated by crocodiles:", "Label42", [](const Q& q) { return q.Years * 1000; }, 0, kFixed, " people"},

    {"Space", "Label43", "Photon path:", "Label44", [](const Q& q) { return q.S * 299792.456 / q.D; }, 0, kDist, ""},
    {"Space", "Label45", "Earth-Moon light ping:", "Label46", [](const Q& q) { return q.S * 0.8; }, 2, kFixed, " times"},
    {"Space", "Label47", "Sun-Earth light ping:", "Label48", [](const Q& q) { return q.S / 499; }, 2, kFixed, " times"},
    {"Space", "Label49", "Moon path:", "Label50", [](const Q& q) { return q.S / 1000 / q.D; }, 2, kDist, ""},
    {"Space", "Label51", "Earth path:", "Label52", [](const Q& q) { return q.S * 29.8 / 1000 / q.D; }, 2, kDist, ""},
    {"Space", "Label53", "Mercury path:", "Label54", [](const Q& q) { return q.S * 48 / q.D; }, 2, kDist, ""},
    {"Space", "Label55", "Venus path:", "Label56", [](const Q& q) { return q.S * 35 / q.D; }, 2, kDist, ""},
    {"Space", "Label57", "Mars path:", "Label58", [](const Q& q) { return q.S * 24 / q.D; }, 2, kDist, ""},
    {"Space", "Label59", "Jupiter path:", "Label60", [](const Q& q) { return q.S * 13 / q.D; }, 2, kDist, ""},
    {"Space", "Label61", "Saturn path:", "Label62", [](const Q& q) { return q.S * 9.6 / q.D; }, 2, kDist, ""},
    {"Space", "Label63", "Uranus path:", "Label64", [](const Q& q) { return q.S * 6.8 / q.D; }, 2, kDist, ""},
    {"Space", "Label65", "Neptune path:", "Label66", [](const Q& q) { return q.S * 5.4 / q.D; }, 2, kDist, ""},
    {"Space", "Label67", "Pluto path:", "Label68", [](const Q& q) { return q.S * 4.7 / q.D; }, 2, kDist, ""},

    {"Periodical", "Label69", "Wings fluctuations of midge:", "Label70", [](const Q& q) { return q.S / 0.0033; }, 2, kFixed, " times"},

    {"Animal Life", "Label71", "Dog Life:", "Label72", [](const Q& q) { return q.Years * 20 / 80; }, 2, kFixed, " years"},
    {"Animal Life", "Label73", "Cat Life:", "Label74", [](const Q& q) { return q.Years * 10 / 80; }, 2, kFixed, " years"},
    {"Animal Life", "Label75", "Hamster Life:", "Label76", [](const Q& q) { return q.Years * 8 / 80; }, 2, kFixed, " years"},
    {"Animal Life", "Label77", "Elephant Life:", "Label78", [](const Q& q) { return q.Years * 50 / 80; }, 2, kFixed, " years"},
    {"Animal Life", "Label79", "Rabbit Life:", "Label80", [](const Q& q) { return q.Years * 6 / 80; }, 2, kFixed, " years"},

    {"Animal's Paths", "Label81", "Shark path:", "Label82", [](const Q& q) { return q.S * 8.3 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label83", "Butterfly path:", "Label84", [](const Q& q) { return q.S * 2.3 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label85", "Borzoi path:", "Label86", [](const Q& q) { return q.S * 16 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label87", "Crow path:", "Label88", [](const Q& q) { return q.S * 13 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label89", "Cheeta path:", "Label90", [](const Q& q) { return q.S * 31 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label91", "Giraffe path:", "Label92", [](const Q& q) { return q.S * 14.6 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label93", "Beetle path:", "Label94", [](const Q& q) { return q.S * 7 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label95", "Turtle path:", "Label96", [](const Q& q) { return q.S * 0.14 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label97", "Hare path:", "Label98", [](const Q& q) { return q.S * 16.7 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label99", "Swallow path:", "Label100", [](const Q& q) { return q.S * 17.5 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label101", "Fly path:", "Label102", [](const Q& q) { return q.S * 5 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label103", "Bee path:", "Label104", [](const Q& q) { return q.S * 7 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label105", "Starling path:", "Label106", [](const Q& q) { return q.S * 20.6 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label107", "Elephant path:", "Label108", [](const Q& q) { return q.S * 11 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label109", "Snail path:", "Label110", [](const Q& q) { return q.S * 0.0014; }, 2, kFixed, " m"},
    {"Animal's Paths", "Label111", "Turtle path:", "Label112", [](const Q& q) { return q.S * 0.14 / 1000 / q.D; }, 2, kDist, ""},
    {"Animal's Paths", "Label153", "Bumblebee path:", "Label152", [](const Q& q) { return q.S * 7 / 1000 / q.D; }, 2, kDist, ""},

    {"Paths", "Label113", "Escalator path:", "Label114", [](const Q& q) { return q.S * 0.9 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label115", "Helicopter path:", "Label116", [](const Q& q) { return q.Hours * 250 / q.D; }, 2, kDist, ""},
    {"Paths", "Label117", "Satellite path:", "Label118", [](const Q& q) { return q.Hours * 280000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label119", "Soft wind path:", "Label120", [](const Q& q) { return q.S * 5 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label121", "Great wind path:", "Label122", [](const Q& q) { return q.S * 12 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label123", "Storm wind path:", "Label124", [](const Q& q) { return q.S * 21 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label125", "Sound path:", "Label126", [](const Q& q) { return q.S * 331.5 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label127", "Oxygen molecule path:", "Label128", [](const Q& q) { return q.S * 425 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label129", "Hydrogen molecule path:", "Label130", [](const Q& q) { return q.S * 1693 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label131", "Pedestrian path:", "Label132", [](const Q& q) { return q.S * 1.3 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label133", "Long distance runer path:", "Label134", [](const Q& q) { return q.S * 6.09 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label135", "Skater path:", "Label136", [](const Q& q) { return q.S * 13.67 / 1000 / q.D; }, 2, kDist, ""},
    {"Paths", "Label137", "Swimmer path:", "Label138", [](const Q& q) { return q.S * 2.03 / 1000 / q.D; }, 2, kDist, ""},

    {"Kitchen", "Label139", "Boiled eggs more:", "Label140", [](const Q& q) { return q.Minutes / 5; }, 2, kFixed, " eggs"},
    {"Kitchen", "Label141", "Boiled strauss' eggs more:", "Label142", [](const Q& q) { return q.Hours * 0.25; }, 0, kFixed, " ostrich eggs"},
}};
}  // namespace

const std::array<StatisticRow, kStatisticRowCount>& statisticRows() { return kRows; }

QString lifeStatisticText(const StatisticRow& row, const LifeQuantities& q, const UnitChoice& units,
                          NumberMarks marks) {
    QString text = formatNumber(row.value(q), row.decimals, marks);
    if (row.suffixKind == SuffixKind::Distance) text += units.DistanceSuffix;
    else if (row.suffixKind == SuffixKind::Fixed) text += QLatin1String(row.suffix);
    return text;
}

std::array<QString, kStatisticRowCount> lifeStatisticTexts(int64_t elapsedSeconds, bool metric,
                                                           const QString& currentTime, NumberMarks marks) {
    const UnitChoice units = unitChoice(metric);
    // Computed once for the whole table, so that the rows all describe the same moment and use the
    // same divisor.
    const LifeQuantities q = LifeQuantities::from(elapsedSeconds, units.DistanceDivisor);
    std::array<QString, kStatisticRowCount> out;
    // A row without a value function takes the caller's ready text unchanged. Index i here is
    // index i of statisticRows(), so a new or moved row shifts the texts with it.
    for (size_t i = 0; i < kRows.size(); ++i)
        out[i] = kRows[i].value ? lifeStatisticText(kRows[i], q, units, marks) : currentTime;
    return out;
}

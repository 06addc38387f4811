/*
 * Checks how a signed count of seconds becomes a fixed table of display strings, and how the
 * numbers inside them are rounded and grouped. The number formatter is tested first on its own,
 * then the row table, then the full set of texts for one day, zero, a negative count and the int64
 * limits. The text array and the row table share one index order, so the helpers find a row by its
 * label and use that index on the texts. Row 0 holds the caller's own text instead of a number,
 * which is why the loops over the texts start at 1.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <limits>

#include "statistics/LifeStatistics.h"
#include "PrintQString.h"

namespace {
const NumberMarks kEnglish{QLatin1Char(','), QLatin1Char('.')};

// Labels are compared as text, and their numbers are not row indexes: the first row is Label2.
int rowOf(const char* valueLabel) {
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (QLatin1String(rows[i].valueLabel) == QLatin1String(valueLabel)) return static_cast<int>(i);
    // ADD_FAILURE records the failure without leaving the function, so a valid index must still be
    // returned; the caller then goes on with row 0.
    ADD_FAILURE() << "no row " << valueLabel;
    return 0;
}

QString text(const std::array<QString, kStatisticRowCount>& texts, const char* valueLabel) {
    return texts[static_cast<size_t>(rowOf(valueLabel))];
}
}  // namespace

TEST(FormatNumber, RoundsHalvesAwayFromZeroAndGroupsThousands) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // 0.125 and 2.5 are exact halves in binary, so rounding half to even would give 0.12 and 2
    // here. 2.675 is stored slightly below its decimal value yet must give 2.68, so rounding the
    // exact stored value fails. 999.995 carries into a new group, -0.004 keeps its sign while -0.0
    // loses it, and 1e21 is beyond the int64 range.
    const Case cases[] = {
        {0, 2, "0.00"},           {0, 0, "0"},
        {0.125, 2, "0.13"},       {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},            {-2.5, 0, "-3"},
        {0.5, 0, "1"},            {1.4999, 0, "1"},
        {2.675, 2, "2.68"},       {999.995, 2, "1,000.00"},
        {999999.5, 0, "1,000,000"}, {100, 0, "100"},
        {1000, 0, "1,000"},       {1234567.891, 2, "1,234,567.89"},
        {123, 2, "123.00"},       {0.004, 2, "0.00"},
        {-0.004, 2, "-0.00"},     {-0.0, 2, "0.00"},
        {1e-20, 2, "0.00"},
        {-86400, 0, "-86,400"},   {4147200, 2, "4,147,200.00"},
        {4147200 / 1.609, 2, "2,577,501.55"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals, kEnglish), QLatin1String(c.expected)) << c.value;
}

TEST(FormatNumber, UsesTheGivenRegionalMarks) {
    const NumberMarks german{QLatin1Char('.'), QLatin1Char(',')};
    EXPECT_EQ(formatNumber(1234567.5, 2, german), "1.234.567,50");
    EXPECT_EQ(formatNumber(-1234567.5, 0, german), "-1.234.568");
    // U+00A0 is the no-break space, so a grouping mark need not be punctuation.
    const NumberMarks blank{QChar(0x00A0), QLatin1Char(',')};
    EXPECT_EQ(formatNumber(86400, 0, blank), QString("86") + QChar(0x00A0) + "400");
}

TEST(LifeStatistics, TableHasSeventyTwoRowsWithDistinctLabels) {
    const auto& rows = statisticRows();
    // A set drops duplicates, so its size equals the row count only if no label repeats.
    QSet<QString> values, captions;
    for (const StatisticRow& r : rows) {
        values.insert(QLatin1String(r.valueLabel));
        captions.insert(QLatin1String(r.captionLabel));
        // The zero test relies on this rule: it expects "0.00" for any nonzero decimals.
        EXPECT_TRUE(r.decimals == 0 || r.decimals == 2) << r.valueLabel;
    }
    EXPECT_EQ(values.size(), kStatisticRowCount);
    EXPECT_EQ(captions.size(), kStatisticRowCount);
    EXPECT_STREQ(rows.front().valueLabel, "Label2");
    EXPECT_STREQ(rows.back().valueLabel, "Label142");
    EXPECT_STREQ(rows[static_cast<size_t>(rowOf("Label152"))].caption, "Bumblebee path:");
}

TEST(LifeStatistics, OneDayInBothUnitSystems) {
    struct Row {
        const char* label;
        const char* metric;
        const char* imperial;
    };
    const Row rows[] = {
        {"Label2", "NOW", "NOW"},
        {"Label4", "0.03", "0.03"},
        {"Label6", "1.00", "1.00"},
        {"Label8", "24.00", "24.00"},
        {"Label10", "1,440", "1,440"},
        {"Label12", "86,400", "86,400"},
        {"Label14", "0.00 m", "0.00 m"},
        {"Label18", "86,400 times", "86,400 times"},
        {"Label20", "216,000 times", "216,000 times"},
        {"Label22", "43.20 km", "26.85 miles"},
        {"Label24", "864,000.00 km", "536,979.49 miles"},  // no division by 1000
        {"Label26", "5,184.00 kg", "5,184.00 kg"},
        {"Label28", "0.42 l", "0.42 l"},  // litres in both systems
        {"Label38", "409,836 people", "409,836 people"},
        {"Label44", "25,902,068,198 km", "16,098,240,024 miles"},  // 299792.456, no decimals
        {"Label46", "69,120.00 times", "69,120.00 times"},
        {"Label50", "86.40 km", "53.70 miles"},      // Moon divides by 1000
        {"Label52", "2,574.72 km", "1,600.20 miles"},  // Earth divides by 1000
        {"Label54", "4,147,200.00 km", "2,577,501.55 miles"},
        {"Label68", "406,080.00 km", "252,380.36 miles"},
        {"Label70", "26,181,818.18 times", "26,181,818.18 times"},
        {"Label72", "0.00 years", "0.00 years"},
        {"Label110", "120.96 m", "120.96 m"},  // snail stays in metres
        {"Label152", "604.80 km", "375.89 miles"},
        {"Label118", "6,720,000.00 km", "4,176,507.15 miles"},  // 280000 per hour
        {"Label116", "6,000.00 km", "3,729.02 miles"},
        {"Label140", "288.00 eggs", "288.00 eggs"},
        {"Label142", "6 ostrich eggs", "6 ostrich eggs"},
    };
    // Both calls get the same 86400 seconds, so differences between the columns come from the unit
    // flag alone. Miles are kilometres divided by 1.609: 43.20 km gives 26.85 miles.
    const auto metric = lifeStatisticTexts(86400, true, "NOW", kEnglish);
    const auto imperial = lifeStatisticTexts(86400, false, "NOW", kEnglish);
    for (const Row& r : rows) {
        EXPECT_EQ(text(metric, r.label), QLatin1String(r.metric)) << r.label;
        EXPECT_EQ(text(imperial, r.label), QLatin1String(r.imperial)) << r.label;
    }
}

TEST(LifeStatistics, ZeroGivesZeroWithSuffixes) {
    const auto texts = lifeStatisticTexts(0, true, "NOW", kEnglish);
    const auto& rows = statisticRows();
    EXPECT_EQ(texts[0], "NOW");
    for (size_t i = 1; i < rows.size(); ++i) {
        // Only Distance rows take their unit from the metric flag; Fixed rows carry their own
        // suffix, and other kinds show the bare number.
        QString expected = rows[i].decimals ? "0.00" : "0";
        if (rows[i].suffixKind == SuffixKind::Distance) expected += " km";
        else if (rows[i].suffixKind == SuffixKind::Fixed) expected += QLatin1String(rows[i].suffix);
        EXPECT_EQ(texts[i], expected) << rows[i].valueLabel;
    }
}

TEST(LifeStatistics, FutureStartGivesLeadingMinusEverywhere) {
    // A negative count stands for a start in the future: -34,560,000 seconds divided by 86,400 is
    // exactly -400 days.
    const auto texts = lifeStatisticTexts(-86400 * 400LL, false, "NOW", kEnglish);
    for (size_t i = 1; i < texts.size(); ++i) EXPECT_TRUE(texts[i].startsWith('-')) << texts[i].toStdString();
    EXPECT_EQ(text(texts, "Label6"), "-400.00");
}

TEST(LifeStatistics, ExtremeCountsStayFiniteAndWellFormed) {
    // Rejects inf, nan and exponent notation, and requires a comma before each full group of three
    // digits. The suffix is optional because some rows have none.
    const QRegularExpression number(R"(^-?\d{1,3}(,\d{3})*(\.\d\d)?( [a-z ]+)?$)");
    // The minimum has no positive counterpart in int64, so negating it as an integer would
    // overflow.
    for (int64_t s : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        for (bool metric : {true, false}) {
            const auto texts = lifeStatisticTexts(s, metric, "NOW", kEnglish);
            for (size_t i = 1; i < texts.size(); ++i)
                EXPECT_TRUE(number.match(texts[i]).hasMatch()) << s << " " << texts[i].toStdString();
        }
    }
    const auto texts = lifeStatisticTexts(std::numeric_limits<int64_t>::max(), true, "NOW", kEnglish);
    // 9.223372036854776e18 s x 299792.456 = 2.76509...e24 km: 25 digits.
    EXPECT_TRUE(text(texts, "Label44").startsWith("2,765,09")) << text(texts, "Label44").toStdString();
    // 25 digits split into one leading digit and eight groups of three, hence eight commas.
    EXPECT_EQ(text(texts, "Label44").count(','), 8);
}

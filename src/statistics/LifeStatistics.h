#pragma once
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

// The regional marks used by the number formats; tests pin them, the window takes the user's.
struct NumberMarks {
    QChar thousands = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
    static NumberMarks user();
};

// "#,##0" (decimals 0) or "#,##0.00" (decimals 2): thousands grouped, exactly `decimals`
// digits after the mark, halves rounded away from zero on the value's 15 significant
// digits (so 2.675 shows as 2.68, as a reader of the decimal value expects), a leading minus
// for every negative value, also one that rounds to zero ("-0.00").
QString formatNumber(double value, int decimals, NumberMarks marks = {});

// The working quantities of one refresh, all derived from the elapsed seconds.
struct LifeQuantities {
    double S, Minutes, Hours, Days, Months, Years, D;
    static LifeQuantities from(int64_t elapsedSeconds, double distanceDivisor);
};

enum class SuffixKind { None, Fixed, Distance };

struct StatisticRow {
    const char* tab;           // tab caption, for reading the table
    const char* captionLabel;  // component name of the row caption
    const char* caption;       // built-in caption text
    const char* valueLabel;    // component name of the value text
    double (*value)(const LifeQuantities&);  // null for the current-time row
    int decimals;              // 0 for "#,##0", 2 for "#,##0.00"
    SuffixKind suffixKind;
    const char* suffix;        // for SuffixKind::Fixed
};

constexpr int kStatisticRowCount = 72;
// The rows in the order the tabs show them; row 0 is "Current Time".
const std::array<StatisticRow, kStatisticRowCount>& statisticRows();

struct UnitChoice {
    double DistanceDivisor;
    QString DistanceSuffix;
};
UnitChoice unitChoice(bool metric);

// The value text of one row (not the current-time row) for one refresh.
QString lifeStatisticText(const StatisticRow& row, const LifeQuantities& q, const UnitChoice& units,
                          NumberMarks marks);

// The 72 value texts for one refresh; `currentTime` becomes row 0 unchanged.
std::array<QString, kStatisticRowCount> lifeStatisticTexts(int64_t elapsedSeconds, bool metric,
                                                           const QString& currentTime,
                                                           NumberMarks marks);

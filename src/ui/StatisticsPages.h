#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

#include "statistics/LifeStatistics.h"

class IClock;
class TabStrip;
class ValueColumn;

// The nine statistics tabs of the information window: the row captions (named as
// statisticRows() names them, for the language files) and one column of value texts per
// tab. Only the tab in view is formatted; another shows the last refresh when it comes
// into view. A screen reader reads each value with its caption, formatted as it is read.
class StatisticsPages : public QObject {
    Q_OBJECT
public:
    // Fills pages 1.. of `tabs`, one per tab of statisticRows().
    StatisticsPages(TabStrip* tabs, const IClock* clock, QObject* parent = nullptr);

    // The number marks used for value texts (the user's locale unless set).
    void setNumberMarks(const NumberMarks& marks) { marks_ = marks; }
    // Keeps `elapsedSeconds` and the units as the values to show, and shows them on the tab in view.
    void refresh(int64_t elapsedSeconds, bool metric);
    // The tab in view shows the values of the last refresh (none yet: it stays as it is).
    void refreshInView();
    // The column of values on the tab in view (null on the Options tab). Only it takes the
    // pulse's colours; another tab takes them when it comes into view.
    ValueColumn* columnInView() const;

    // The value text of statistic row `row` (in the order of statisticRows()) as it is shown.
    QString statisticText(int row) const;
    // The same row's value as of the last refresh, also on a tab not in view (what a screen
    // reader reads beside the caption); as shown before the first refresh.
    QString currentText(int row) const;
    // The widget that draws the value texts of tab `page` (null for the Options tab).
    ValueColumn* valueColumn(int page) const { return valueColumns_.at(static_cast<size_t>(page)); }

private:
    QString valueText(size_t row, const LifeQuantities& q, const UnitChoice& units) const;

    TabStrip* tabs_;
    const IClock* clock_;
    NumberMarks marks_ = NumberMarks::user();
    // One column per statistics tab, and where each row of statisticRows() lies in them.
    std::array<ValueColumn*, 10> valueColumns_{};
    struct ValuePlace {
        int page = 0;
        int row = 0;
    };
    std::array<ValuePlace, kStatisticRowCount> valuePlaces_{};
    // What the last refresh showed, so that a tab coming into view shows the same time.
    bool refreshed_ = false;
    int64_t lastElapsedSeconds_ = 0;
    bool lastMetric_ = true;
};

/*
 * Builds the statistics tabs from statisticRows() and keeps their values current. The constructor
 * lays out a caption and a value cell for each row and records the cell's place; refresh() stores
 * the elapsed time and units, and refreshInView() formats only the rows of the open tab. The
 * accessibility classes take another path: they ask currentText(), which formats a value from the
 * same stored time, whichever tab is open. The strip must already hold its pages when this object
 * is made.
 */
#include "ui/StatisticsPages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QPointer>
#include <QLabel>

#include "platform/Clock.h"
#include "platform/LocaleFormats.h"
#include "ui/TabStrip.h"
#include "ui/ValueColumn.h"

namespace {
constexpr int kRowHeight = 22;
constexpr const char* kRowProperty = "statisticRow";

// A statistic's caption as a screen reader finds it: its text as its name and the value
// beside it as its description, formatted when it is read. Only the tab in view is drawn, and
// a reader may walk every tab without opening one.
class AccessibleStatisticCaption : public QAccessibleWidget {
public:
    AccessibleStatisticCaption(QLabel* caption, const StatisticsPages* pages, int row)
        : QAccessibleWidget(caption, QAccessible::StaticText), pages_(pages), row_(row) {}
    QString text(QAccessible::Text t) const override {
        // An accessible name set on the label wins over its text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        if (t == QAccessible::Description && pages_) return pages_->currentText(row_);
        return QAccessibleWidget::text(t);
    }

private:
    // The interface may outlive the pages; the pointer then turns null and the description comes
    // from the base class.
    QPointer<const StatisticsPages> pages_;
    int row_;
};

// A null result leaves the object to the other factories and to Qt's own. The pages are looked up
// among the children of the caption's window, so a StatisticsPages whose parent chain does not
// reach that window gives its captions no value to read.
QAccessibleInterface* captionAccessibility(const QString&, QObject* object) {
    auto* caption = qobject_cast<QLabel*>(object);
    if (!caption) return nullptr;
    const QVariant row = caption->property(kRowProperty);
    if (!row.isValid()) return nullptr;
    const auto* pages = caption->window()->findChild<const StatisticsPages*>();
    return pages ? new AccessibleStatisticCaption(caption, pages, row.toInt()) : nullptr;
}
}  // namespace

StatisticsPages::StatisticsPages(TabStrip* tabs, const IClock* clock, QObject* parent)
    : QObject(parent), tabs_(tabs), clock_(clock) {
    setObjectName(QStringLiteral("statisticsPages"));
    // A static initialiser runs once per process, so a second StatisticsPages does not install the
    // factory again.
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(captionAccessibility);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    QFont bold = tabs_->font();
    bold.setBold(true);
    const QColor navy(0, 0, 128);
    QString tab;
    int pageIndex = 0;
    ValueColumn* column = nullptr;
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const StatisticRow& r = rows[i];
        // A change of tab name opens the next page, so the rows of one tab must stand together in
        // the table: a name coming back later would get a page of its own. Counting begins before
        // the first page, which leaves page 0, the Options tab, without a column.
        if (tab != QLatin1String(r.tab)) {
            tab = QLatin1String(r.tab);
            ++pageIndex;
            column = new ValueColumn(tabs_->page(pageIndex), 20, kRowHeight);
            column->setObjectName(QStringLiteral("valueColumn%1").arg(pageIndex));
            column->setFont(bold);
            column->setColour(navy);
            valueColumns_[static_cast<size_t>(pageIndex)] = column;
        }
        // Captions keep step with the column, which starts at the same 12 pixels and has the same
        // row height: rows 0, 1 and 2 lie at y = 12, 34 and 56.
        const int y = 12 + column->rowCount() * kRowHeight;
        // Marked as a statistic's caption before it has a text: a screen reader's view of a
        // label is made (and kept) at its first change.
        auto* caption = new QLabel(tabs_->page(pageIndex));
        caption->setProperty(kRowProperty, static_cast<int>(i));
        caption->setObjectName(QLatin1String(r.captionLabel));
        caption->setTextFormat(Qt::PlainText);
        caption->setText(QLatin1String(r.caption));
        caption->setGeometry(QRect(8, y, 300, 20));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = column->addRow(QStringLiteral("00:00:00"), caption);
        valuePlaces_[i] = {pageIndex, row};
        // Set again after each row, since the column's height hint depends on the rows it has.
        column->setGeometry(318, 12, 380, column->sizeHint().height());
    }
}

// Reads back the text held by the column, which on a tab not in view may be older than the last
// refresh. A row out of range makes at() throw.
QString StatisticsPages::statisticText(int row) const {
    const ValuePlace& place = valuePlaces_.at(static_cast<size_t>(row));
    return valueColumns_[static_cast<size_t>(place.page)]->text(place.row);
}

QString StatisticsPages::currentText(int row) const {
    if (row < 0 || row >= kStatisticRowCount) return {};
    if (!refreshed_) return statisticText(row);
    const UnitChoice units = unitChoice(lastMetric_);
    return valueText(static_cast<size_t>(row), LifeQuantities::from(lastElapsedSeconds_, units.DistanceDivisor), units);
}

// A row without a `value` shows the present date and time from the clock instead of a figure
// derived from the elapsed seconds, so it moves on even between two refreshes.
QString StatisticsPages::valueText(size_t row, const LifeQuantities& q, const UnitChoice& units) const {
    const StatisticRow& r = statisticRows()[row];
    if (r.value) return lifeStatisticText(r, q, units, marks_);
    const LocalDateTime now = clock_ ? clock_->now() : LocalDateTime{};
    return LocaleFormats::shortDate(now) + QLatin1Char(' ') + LocaleFormats::longTime(now);
}

// The values are stored before the drawing because refreshInView() reads them, and again when
// another tab comes into view.
void StatisticsPages::refresh(int64_t elapsedSeconds, bool metric) {
    refreshed_ = true;
    lastElapsedSeconds_ = elapsedSeconds;
    lastMetric_ = metric;
    refreshInView();
}

ValueColumn* StatisticsPages::columnInView() const { return valueColumns_[static_cast<size_t>(tabs_->currentIndex())]; }

void StatisticsPages::refreshInView() {
    const int page = tabs_->currentIndex();
    ValueColumn* column = valueColumns_[static_cast<size_t>(page)];
    if (!refreshed_ || !column) return;
    const UnitChoice units = unitChoice(lastMetric_);
    const LifeQuantities q = LifeQuantities::from(lastElapsedSeconds_, units.DistanceDivisor);
    // `i` is the row's index in statisticRows(), while the stored place holds its position within
    // the column; the two differ from the second statistics tab on.
    for (size_t i = 0; i < valuePlaces_.size(); ++i)
        if (valuePlaces_[i].page == page) column->setText(valuePlaces_[i].row, valueText(i, q, units));
}

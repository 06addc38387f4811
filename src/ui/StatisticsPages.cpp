#include "ui/StatisticsPages.h"

#include <QColor>
#include <QLabel>

#include "platform/Clock.h"
#include "platform/LocaleFormats.h"
#include "ui/PlainLabel.h"
#include "ui/TabStrip.h"
#include "ui/ValueColumn.h"

namespace {
constexpr int kRowHeight = 22;
}

StatisticsPages::StatisticsPages(TabStrip* tabs, const IClock* clock, QObject* parent)
    : QObject(parent), tabs_(tabs), clock_(clock) {
    setObjectName(QStringLiteral("statisticsPages"));
    QFont bold = tabs_->font();
    bold.setBold(true);
    const QColor navy(0, 0, 128);
    QString tab;
    int pageIndex = 0;
    ValueColumn* column = nullptr;
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const StatisticRow& r = rows[i];
        if (tab != QLatin1String(r.tab)) {
            tab = QLatin1String(r.tab);
            ++pageIndex;
            column = new ValueColumn(tabs_->page(pageIndex), 20, kRowHeight);
            column->setObjectName(QStringLiteral("valueColumn%1").arg(pageIndex));
            column->setFont(bold);
            column->setColour(navy);
            valueColumns_[static_cast<size_t>(pageIndex)] = column;
        }
        const int y = 12 + column->rowCount() * kRowHeight;
        QLabel* caption = makePlainLabel(tabs_->page(pageIndex), QLatin1String(r.captionLabel), QLatin1String(r.caption), QRect(8, y, 300, 20));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = column->addRow(QStringLiteral("00:00:00"), caption);
        valuePlaces_[i] = {pageIndex, row};
        column->setGeometry(318, 12, 380, column->sizeHint().height());
    }
}

QString StatisticsPages::statisticText(int row) const {
    const ValuePlace& place = valuePlaces_.at(static_cast<size_t>(row));
    return valueColumns_[static_cast<size_t>(place.page)]->text(place.row);
}

void StatisticsPages::refresh(int64_t elapsedSeconds, bool metric) {
    refreshed_ = true;
    lastElapsedSeconds_ = elapsedSeconds;
    lastMetric_ = metric;
    refreshInView();
}

void StatisticsPages::colourValuesInView(const QColor& colour) {
    // Only the values in view: the other tabs take the colour when they come into view.
    if (ValueColumn* column = valueColumns_[static_cast<size_t>(tabs_->currentIndex())]) column->setColour(colour);
}

void StatisticsPages::refreshInView() {
    const int page = tabs_->currentIndex();
    ValueColumn* column = valueColumns_[static_cast<size_t>(page)];
    if (!refreshed_ || !column) return;
    const UnitChoice units = unitChoice(lastMetric_);
    const LifeQuantities q = LifeQuantities::from(lastElapsedSeconds_, units.DistanceDivisor);
    const auto& rows = statisticRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ValuePlace& place = valuePlaces_[i];
        if (place.page != page) continue;
        if (rows[i].value) {
            column->setText(place.row, lifeStatisticText(rows[i], q, units, marks_));
        } else {
            const LocalDateTime now = clock_ ? clock_->now() : LocalDateTime{};
            column->setText(place.row, LocaleFormats::shortDate(now) + QLatin1Char(' ') + LocaleFormats::longTime(now));
        }
    }
}

#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

// The value texts of one statistics tab, drawn by one widget in one colour, each on its own
// row: a changed text repaints its row, a changed colour the column, and nothing else of
// the window. Seventy-two labels restyled five times a second by the colour pulse cost the
// clock more than everything else it does.
class ValueColumn : public QWidget {
    Q_OBJECT
public:
    // Rows are `rowHeight` pixels high and start every `rowPitch` pixels.
    ValueColumn(QWidget* parent, int rowHeight, int rowPitch);

    // Appends a row showing `text`; returns its index. The row's `caption` (a label beside
    // the column) carries the value as its accessible description, so that a screen reader
    // finds each statistic's caption and value together; the drawn column has no text of its own.
    int addRow(const QString& text, QWidget* caption = nullptr);
    int rowCount() const { return static_cast<int>(texts_.size()); }
    const QString& text(int row) const { return texts_.at(static_cast<size_t>(row)); }
    void setText(int row, const QString& text);
    // Where a row lies inside the column.
    QRect rowRect(int row) const;

    const QColor& colour() const { return colour_; }
    void setColour(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int rowHeight_;
    int rowPitch_;
    QColor colour_{Qt::black};
    std::vector<QString> texts_;
    std::vector<QWidget*> captions_;
};

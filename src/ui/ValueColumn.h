#pragma once
#include <QColor>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <vector>

// The value texts of one statistics tab, drawn by one widget in one colour, each on its own
// row: a changed text repaints its row, a changed colour the column, and nothing else of
// the window. Seventy-two labels restyled five times a second by the colour pulse cost the
// clock more than everything else it does.
// Only the texts' own rectangles are repainted (a value fills a fraction of its row), and
// the column paints its own background, so that nothing beneath it is painted again.
class ValueColumn : public QWidget {
    Q_OBJECT
public:
    // Rows are `rowHeight` pixels high and start every `rowPitch` pixels.
    ValueColumn(QWidget* parent, int rowHeight, int rowPitch);

    // Appends a row showing `text`; returns its index. The row's `caption` (a label beside
    // the column) carries the value as its accessible description, so that a screen reader
    // finds each statistic's caption and value together; the drawn column has no text of its own.
    int addRow(const QString& text, QWidget* caption = nullptr);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const QString& text(int row) const { return rows_.at(static_cast<size_t>(row)).text; }
    void setText(int row, const QString& text);
    // Where a row lies inside the column.
    QRect rowRect(int row) const;
    // Where a row's text is drawn: its row, as wide as the text and a margin for its ink.
    QRect textRect(int row) const;
    // Every row's text rectangle.
    QRegion textRegion() const;

    const QColor& colour() const { return colour_; }
    void setColour(const QColor& colour) { update(recolour(colour)); }
    // The same, leaving the repaint to the caller: returns what to repaint (in this column's
    // coordinates), so that a window repaints all it recoloured at once.
    QRegion recolour(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Row {
        QString text;
        QWidget* caption = nullptr;
        int textWidth = 0;  // the text's advance in the column's font
        // The text laid out once for the column's font: a pulse of colour draws it again
        // five times a second without shaping it each time.
        QStaticText laidOut;
    };
    int textWidth(const QString& text) const;
    void layOut(Row& row) const;

    int rowHeight_;
    int rowPitch_;
    QColor colour_{Qt::black};
    std::vector<Row> rows_;
};

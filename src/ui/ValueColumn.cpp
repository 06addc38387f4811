/*
 * Draws a column of texts whose widths and glyph layouts are worked out ahead of painting.
 * layOut() fills both when a row is added, its text changes or the font changes, and paintEvent()
 * draws the stored result. textRect() derives the area to repaint from the stored width, so a row
 * must be laid out again before its new area is asked for.
 */
#include "ui/ValueColumn.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

namespace {
// Beyond a text's advance: a bold glyph's overhang and its antialiased edge.
constexpr int kInkMargin = 3;
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}  // namespace

ValueColumn::ValueColumn(QWidget* parent, int rowHeight, int rowPitch)
    : QWidget(parent), rowHeight_(rowHeight), rowPitch_(rowPitch) {
    // Qt does not clear the widget before a paint event now, so paintEvent() has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ValueColumn::textWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

void ValueColumn::layOut(Row& row) const {
    row.textWidth = textWidth(row.text);
    row.laidOut = QStaticText(row.text);
    row.laidOut.setTextFormat(Qt::PlainText);
    QTextOption option(kTextAlignment);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    row.laidOut.setTextOption(option);
    // Prepared with the font paintEvent() sets; with a different one Qt would lay the text out
    // again while drawing.
    row.laidOut.prepare(QTransform(), font());
}

int ValueColumn::addRow(const QString& text, QWidget* caption) {
    rows_.push_back({text, caption, 0, {}});
    layOut(rows_.back());
    if (caption) caption->setAccessibleDescription(text);
    updateGeometry();
    return rowCount() - 1;
}

void ValueColumn::setText(int row, const QString& text) {
    Row& r = rows_.at(static_cast<size_t>(row));
    if (r.text == text) return;
    // Taken while the old width is still stored: a text shrinking from 80 to 50 pixels must also
    // have its last 30 cleared, hence the union below.
    const QRect before = textRect(row);
    r.text = text;
    layOut(r);
    update(QRegion(before) + textRect(row));
    if (r.caption) r.caption->setAccessibleDescription(text);
}

QRect ValueColumn::rowRect(int row) const { return QRect(0, row * rowPitch_, width(), rowHeight_); }

QRect ValueColumn::textRect(int row) const {
    const QRect r = rowRect(row);
    // Centred in the row as the text is drawn, a pixel of antialiasing above and below.
    const int height = std::min(r.height(), fontMetrics().height() + 2);
    const int width = rows_.at(static_cast<size_t>(row)).textWidth + kInkMargin;
    return QRect(r.left(), r.top() + (r.height() - height) / 2, std::min(width, r.width()), height);
}

QRegion ValueColumn::textRegion() const {
    QRegion region;
    for (int row = 0; row < rowCount(); ++row) region += textRect(row);
    return region;
}

QRegion ValueColumn::recolour(const QColor& colour) {
    if (colour_ == colour) return {};
    colour_ = colour;
    return textRegion();
}

QSize ValueColumn::sizeHint() const {
    // No gap follows the last row: 3 rows of height 16 and pitch 20 need 2 * 20 + 16 = 56 pixels.
    return QSize(width(), rowCount() > 0 ? (rowCount() - 1) * rowPitch_ + rowHeight_ : 0);
}

void ValueColumn::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        for (Row& r : rows_) layOut(r);
    QWidget::changeEvent(e);
}

void ValueColumn::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.fillRect(e->rect(), palette().brush(backgroundRole()));
    painter.setPen(colour_);
    painter.setFont(font());
    // Drawn as a label draws its text: on the left, centred in the row's height.
    const int first = std::max(0, e->rect().top() / rowPitch_);
    for (int row = first; row < rowCount(); ++row) {
        const QRect r = rowRect(row);
        if (r.top() > e->rect().bottom()) break;
        // The exposed area may start in the gap below the first row: with height 16 and pitch 20,
        // y = 37 gives row 1, which ends at 35.
        if (!r.intersects(e->rect())) continue;
        const QStaticText& text = rows_[static_cast<size_t>(row)].laidOut;
        painter.drawStaticText(QPointF(r.left(), r.top() + (r.height() - text.size().height()) / 2), text);
    }
}

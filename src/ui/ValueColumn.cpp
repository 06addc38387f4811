#include "ui/ValueColumn.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

ValueColumn::ValueColumn(QWidget* parent, int rowHeight, int rowPitch)
    : QWidget(parent), rowHeight_(rowHeight), rowPitch_(rowPitch) {}

int ValueColumn::addRow(const QString& text, QWidget* caption) {
    texts_.push_back(text);
    captions_.push_back(caption);
    if (caption) caption->setAccessibleDescription(text);
    updateGeometry();
    return rowCount() - 1;
}

void ValueColumn::setText(int row, const QString& text) {
    QString& current = texts_.at(static_cast<size_t>(row));
    if (current == text) return;
    current = text;
    update(rowRect(row));
    if (QWidget* caption = captions_.at(static_cast<size_t>(row))) caption->setAccessibleDescription(text);
}

QRect ValueColumn::rowRect(int row) const { return QRect(0, row * rowPitch_, width(), rowHeight_); }

void ValueColumn::setColour(const QColor& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    update();
}

QSize ValueColumn::sizeHint() const {
    return QSize(width(), rowCount() > 0 ? (rowCount() - 1) * rowPitch_ + rowHeight_ : 0);
}

void ValueColumn::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.setPen(colour_);
    // Drawn as a label draws its text: on the left, centred in the row's height.
    const int first = std::max(0, e->rect().top() / rowPitch_);
    for (int row = first; row < rowCount(); ++row) {
        const QRect r = rowRect(row);
        if (r.top() > e->rect().bottom()) break;
        if (r.intersects(e->rect()))
            painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, texts_[static_cast<size_t>(row)]);
    }
}

#include "ui/PulseLabel.h"

#include <QPainter>
#include <QTextOption>

PulseLabel::PulseLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void PulseLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    if (laidOutText_ != text() || laidOutFont_ != font() || laidOutWidth_ != area.width()) {
        laidOutText_ = text();
        laidOutFont_ = font();
        laidOutWidth_ = area.width();
        laidOut_ = QStaticText(laidOutText_);
        laidOut_.setTextFormat(Qt::PlainText);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        laidOut_.setTextOption(option);
        laidOut_.setTextWidth(area.width());
        laidOut_.prepare(QTransform(), font());
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const qreal top = area.top() + (area.height() - laidOut_.size().height()) / 2;
    painter.drawStaticText(QPointF(area.left(), top), laidOut_);
}

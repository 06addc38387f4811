#include "ui/PulseLabel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {
QTextOption wrappedCentred() {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}
}  // namespace

PulseLabel::PulseLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PulseLabel::laidOutFor(const QRect& area) const {
    return laidOutText_ == text() && laidOutFont_ == font() && laidOutWidth_ == area.width() &&
           laidOutHeight_ == area.height();
}

void PulseLabel::layOut(const QRect& area) {
    laidOutText_ = text();
    laidOutFont_ = font();
    laidOutWidth_ = area.width();
    laidOutHeight_ = area.height();
    laidOut_ = QStaticText(laidOutText_);
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.setTextOption(wrappedCentred());
    laidOut_.setTextWidth(area.width());
    laidOut_.prepare(QTransform(), font());

    linesRegion_ = QRegion();  // found at the next paint, when the laid-out size is known
}

void PulseLabel::paintEvent(QPaintEvent* e) {
    const QRect area = contentsRect();
    if (!laidOutFor(area)) layOut(area);
    QPainter painter(this);
    painter.fillRect(e->rect(), palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setPen(textColour());
    const qreal top = area.top() + (area.height() - laidOut_.size().height()) / 2;
    painter.drawStaticText(QPointF(area.left(), top), laidOut_);
    if (linesRegion_.isEmpty()) findLines(area, top);
}

void PulseLabel::findLines(const QRect& area, qreal top) {
    // The same lines once more, for where they are drawn: a few pixels around each for
    // glyphs that reach past their advance and for antialiasing.
    QTextLayout lines(laidOutText_, laidOutFont_);
    lines.setTextOption(wrappedCentred());
    lines.beginLayout();
    qreal y = 0;
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    lines.endLayout();
    for (int i = 0; i < lines.lineCount(); ++i) {
        const QRectF ink = lines.lineAt(i).naturalTextRect().translated(area.left(), top);
        linesRegion_ += ink.toAlignedRect().adjusted(-3, -2, 3, 2) & rect();
    }
}

QRegion PulseLabel::recolour(const QColor& colour) {
    if (colour == colour_) return {};
    colour_ = colour;
    if (laidOutFor(contentsRect()) && !linesRegion_.isEmpty()) return linesRegion_;
    return rect();
}

QColor PulseLabel::textColour() const {
    return colour_.isValid() && isEnabled() ? colour_
                                            : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                              foregroundRole());
}

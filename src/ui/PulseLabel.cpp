#include "ui/PulseLabel.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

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
    // Where the text leaves ink, line by line: drawn once more as it is drawn on the screen,
    // and a pixel around each line's ink for a glyph placed a fraction of a pixel off. A
    // line's box would be a third taller (the leading, the room of accents it has not).
    QImage ink(size(), QImage::Format_Alpha8);
    ink.fill(0);
    {
        QPainter painter(&ink);
        painter.setFont(font());
        painter.drawStaticText(QPointF(area.left(), top), laidOut_);
    }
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
        const QTextLine line = lines.lineAt(i);
        const int first = std::max(0, int(std::floor(top + line.y())));
        const int last = std::min(ink.height() - 1, int(std::ceil(top + line.y() + line.height())));
        QRect inked;
        for (int row = first; row <= last; ++row) {
            const uchar* bits = ink.constScanLine(row);
            for (int x = 0; x < ink.width(); ++x)
                if (bits[x]) inked |= QRect(x, row, 1, 1);
        }
        if (!inked.isEmpty()) linesRegion_ += inked.adjusted(-1, -1, 1, 1) & rect();
    }
    // A text with no ink (blank) still gets a region, so that it is not laid out again.
    if (linesRegion_.isEmpty()) linesRegion_ = QRegion(area.isEmpty() ? rect() : area);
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

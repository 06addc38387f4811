/*
 * Shows a finished face scaled to the widget and cuts the window to its visible pixels. present()
 * keeps a copy at widget size, updateShape() derives the window mask from that copy, and a later
 * paintEvent() only draws it. Pixels with the bytes 3, 2, 1 are holes. Mouse events go to optional
 * callbacks.
 */
#include "app/PaintBox.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Canvas.h"

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    // Opaque: nothing erases the window behind the face.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is held, and onMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
}

void PaintBox::present(const Bitmap24& face) {
    const int w = width(), h = height();
    if (presented_.width() != w || presented_.height() != h) presented_.setSize(w, h);
    if (face.isEmpty()) {
        // An empty face becomes all holes, which updateShape() turns into a window of one pixel.
        presented_.fill(3, 2, 1);
    } else {
        stretchNearest(face, presented_, 0, 0, w, h);
    }
    updateShape();
    update();
}

void PaintBox::updateShape() {
    const int w = presented_.width(), h = presented_.height();
    std::vector<uint8_t> holes(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = presented_.row(y);
        uint8_t* out = holes.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x, p += 3) out[x] = p[0] == 3 && p[1] == 2 && p[2] == 1;
    }
    if (holes == holes_ && !shape_.isNull()) return;
    holes_.swap(holes);

    QImage bits(w, h, QImage::Format_MonoLSB);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    bits.fill(0);
    for (int y = 0; y < h; ++y) {
        uchar* line = bits.scanLine(y);
        const uint8_t* hole = holes_.data() + static_cast<size_t>(y) * w;
        // MonoLSB keeps the leftmost pixel in the lowest bit: x = 10 sets bit 2 of byte 1.
        for (int x = 0; x < w; ++x)
            if (!hole[x]) line[x >> 3] |= static_cast<uchar>(1u << (x & 7));
    }
    // Set bits (colour 1) are the visible part of the window.
    shape_ = QRegion(QBitmap::fromImage(bits));
    ++shapeRebuilds_;
    if (QWidget* top = window()) {
        if (shape_.isEmpty())
            top->setMask(QRegion(0, 0, 1, 1));  // an empty mask would mean "no mask"
        else
            top->setMask(shape_.translated(pos()));
    }
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (presented_.isEmpty()) {
        painter.fillRect(rect(), Canvas::toQColor(kKeyColour));
        return;
    }
    painter.drawImage(0, 0, presented_.constView());
}

// The base handler leaves the event ignored, so a press goes on to the parent widget as well;
// mouseMoveEvent() does not call it.
void PaintBox::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(e);
    QWidget::mousePressEvent(e);
}
void PaintBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e);
}
void PaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(e);
    QWidget::mouseReleaseEvent(e);
}
void PaintBox::enterEvent(QEnterEvent*) {
    if (onMouseEnter) onMouseEnter();
}
void PaintBox::leaveEvent(QEvent*) {
    if (onMouseLeave) onMouseLeave();
}

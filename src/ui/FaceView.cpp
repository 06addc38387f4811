#include "ui/FaceView.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Canvas.h"

FaceView::FaceView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    // Opaque: nothing erases the window behind the face.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void FaceView::present(const Bitmap24& face) {
    // Device pixels: a HiDPI face is shown pixel for pixel, not doubled.
    const qreal dpr = devicePixelRatioF();
    const int w = qRound(width() * dpr), h = qRound(height() * dpr);
    bool resized = false;
    if (presented_.width() != w || presented_.height() != h || frame_.size() != QSize(w, h)) {
        presented_.setSize(w, h);
        frame_ = QImage(std::max(1, w), std::max(1, h),
                        holesTransparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        frame_.fill(0u);
        frame_.setDevicePixelRatio(dpr);
        holes_.assign(static_cast<size_t>(w) * h, 0);
        shapeBuilt_ = false;
        resized = true;
    }
    // The new face goes to a second bitmap; rows equal to the last face's need no work.
    if (next_.width() != w || next_.height() != h) next_.setSize(w, h);
    if (face.isEmpty()) {
        next_.fill(kKeyBytes[0], kKeyBytes[1], kKeyBytes[2]);
    } else {
        stretchNearest(face, next_, 0, 0, w, h);
    }
    // Changed rows only: the 32-bit copy that is painted without a format conversion, the
    // holes, and the rectangle that changed, so only that is repainted.
    bool holesChanged = false;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    const size_t rowBytes = 3 * static_cast<size_t>(w);
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = next_.row(y);
        if (!resized && std::memcmp(p, presented_.row(y), rowBytes) == 0) continue;
        auto* out = reinterpret_cast<uint32_t*>(frame_.scanLine(y));
        uint8_t* hole = holes_.data() + static_cast<size_t>(y) * w;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x, p += 3) {
            const uint8_t isHole = p[0] == kKeyBytes[0] && p[1] == kKeyBytes[1] && p[2] == kKeyBytes[2];
            const uint32_t v = isHole && holesTransparent_
                                   ? 0u
                                   : 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            if (out[x] != v) {
                out[x] = v;
                if (first < 0) first = x;
                last = x;
            }
            if (hole[x] != isHole) {
                hole[x] = isHole;
                holesChanged = true;
            }
        }
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            if (y0 > y) y0 = y;
            y1 = y;
        }
    }
    std::swap(presented_, next_);
    if (holesChanged || !shapeBuilt_) updateShape();
    if (resized)
        update();
    else if (x1 >= 0 && dpr == 1.0)
        update(QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
    else if (x1 >= 0)
        update(QRectF(x0 / dpr, y0 / dpr, (x1 - x0 + 1) / dpr, (y1 - y0 + 1) / dpr).toAlignedRect());
}

void FaceView::updateShape() {
    const int w = presented_.width(), h = presented_.height();
    // The shape is in window pixels: at a device pixel ratio above 1 each takes the state of
    // its first device pixel.
    const qreal dpr = devicePixelRatioF();
    const int sw = dpr == 1.0 ? w : width(), sh = dpr == 1.0 ? h : height();
    QImage bits(sw, sh, QImage::Format_MonoLSB);
    bits.setColor(0, qRgb(255, 255, 255));
    bits.setColor(1, qRgb(0, 0, 0));
    bits.fill(0);
    for (int y = 0; y < sh; ++y) {
        uchar* line = bits.scanLine(y);
        const int dy = dpr == 1.0 ? y : std::min(h - 1, static_cast<int>(y * dpr));
        const uint8_t* hole = holes_.data() + static_cast<size_t>(dy) * w;
        for (int x = 0; x < sw; ++x) {
            const int dx = dpr == 1.0 ? x : std::min(w - 1, static_cast<int>(x * dpr));
            if (!hole[dx]) line[x >> 3] |= static_cast<uchar>(1u << (x & 7));
        }
    }
    // Set bits (colour 1) are the visible part of the window.
    shape_ = QRegion(QBitmap::fromImage(bits));
    shapeBuilt_ = true;
    ++shapeRebuilds_;
    if (QWidget* top = window()) {
        if (shape_.isEmpty())
            top->setMask(QRegion(0, 0, 1, 1));  // an empty mask would mean "no mask"
        else
            top->setMask(shape_.translated(pos()));
    }
}

void FaceView::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    if (presented_.isEmpty()) {
        painter.fillRect(rect(), Canvas::toQColor(kKeyColour));
        return;
    }
    // The same pixel format as the backing store: a plain copy of the exposed part. Copied
    // in bands of rows, because Qt hands a taller copy to its worker threads, and waking
    // them costs more than the copy of a clock face.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r = e->rect();
    constexpr int kBand = 64;
    const qreal dpr = frame_.devicePixelRatio();
    for (int top = r.top(); top <= r.bottom(); top += kBand) {
        const QRect band(r.left(), top, r.width(), std::min(kBand, r.bottom() + 1 - top));
        painter.drawImage(band, frame_,
                          dpr == 1.0 ? band : QRectF(band.x() * dpr, band.y() * dpr, band.width() * dpr, band.height() * dpr));
    }
}

void FaceView::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->position().toPoint());
    QWidget::mousePressEvent(e);
}
void FaceView::mouseMoveEvent(QMouseEvent* e) {
    emit moved(e->position().toPoint(), e->buttons() != Qt::NoButton);
}
void FaceView::mouseReleaseEvent(QMouseEvent* e) {
    emit released();
    QWidget::mouseReleaseEvent(e);
}
void FaceView::enterEvent(QEnterEvent*) {
    emit entered();
}
void FaceView::leaveEvent(QEvent*) {
    emit left();
}

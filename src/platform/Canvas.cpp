#include "platform/Canvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

QFont Canvas::defaultFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

Canvas::Canvas(Bitmap24& target, qreal scale)
    : target_(target), image_(target.view()), font_(defaultFont()) {
    if (!image_.isNull()) {
        if (scale != 1.0) image_.setDevicePixelRatio(scale);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setFont(font_);
        applyPen();
        applyBrush();
    }
}

Canvas::~Canvas() {
    if (painter_.isActive()) painter_.end();
}

void Canvas::applyPen() {
    if (!painter_.isActive()) return;
    QPen pen(toQColor(penColour_));
    pen.setWidth(std::max(1, penWidth_));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
}

void Canvas::applyBrush() {
    if (!painter_.isActive()) return;
    if (brushStyle_ == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(toQColor(brushColour_));
}

void Canvas::setPen(uint32_t colour, int width) {
    penColour_ = colour;
    penWidth_ = width;
    applyPen();
}
void Canvas::setPenColour(uint32_t colour) { setPen(colour, penWidth_); }
void Canvas::setPenWidth(int width) { setPen(penColour_, width); }
void Canvas::setBrush(uint32_t colour, BrushStyle style) {
    brushColour_ = colour;
    brushStyle_ = style;
    applyBrush();
}
void Canvas::setBrushColour(uint32_t colour) { setBrush(colour, brushStyle_); }
void Canvas::setBrushStyle(BrushStyle style) { setBrush(brushColour_, style); }

void Canvas::setFontSize(int points) {
    if (font_.pointSize() == points) return;
    font_.setPointSize(points);
    if (painter_.isActive()) painter_.setFont(font_);
}
void Canvas::setFontBold(bool bold) {
    if (font_.bold() == bold) return;
    font_.setBold(bold);
    if (painter_.isActive()) painter_.setFont(font_);
}
void Canvas::setFontColour(uint32_t colour) { fontColour_ = colour; }

void Canvas::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::lineTo(int x, int y) {
    if (painter_.isActive() && (x != penX_ || y != penY_)) {
        // Qt fills a shape of more than about 96 rows on its worker threads: waking them
        // costs a face more than the fill. A tall line is drawn in bands of fewer rows, each
        // clipped to its own (a clip leaves every pixel as it would be).
        constexpr int kBandRows = 64;
        const qreal dpr = image_.devicePixelRatio();
        const int reach = penWidth_ + 2;
        const int top = int(std::floor((std::min(penY_, y) - reach) * dpr));
        const int bottom = int(std::ceil((std::max(penY_, y) + reach) * dpr));
        if (bottom - top <= kBandRows) {
            painter_.drawLine(penX_, penY_, x, y);
        } else {
            for (int row = std::max(0, top); row < std::min(bottom, image_.height()); row += kBandRows) {
                painter_.setClipRect(QRectF(0, row / dpr, image_.width() / dpr, kBandRows / dpr));
                painter_.drawLine(penX_, penY_, x, y);
            }
            painter_.setClipping(false);
        }
    }
    penX_ = x;
    penY_ = y;
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    if (!painter_.isActive()) return;
    painter_.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || brushStyle_ == BrushStyle::Clear) return;
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                      toQColor(brushColour_));
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter_.isActive()) return;
    const QFontMetrics fm = painter_.fontMetrics();
    if (brushStyle_ == BrushStyle::Solid)
        painter_.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()),
                          toQColor(brushColour_));
    const QPen saved = painter_.pen();
    painter_.setPen(toQColor(fontColour_));
    painter_.drawText(x, y + fm.ascent(), text);
    painter_.setPen(saved);
}

// Measured through the painter when it is active, so that the width is that of the
// image's resolution the text is drawn at.
int Canvas::textWidth(const QString& text) {
    if (painter_.isActive()) return painter_.fontMetrics().horizontalAdvance(text);
    return QFontMetrics(font_).horizontalAdvance(text);
}
int Canvas::textHeight(const QString&) {
    if (painter_.isActive()) return painter_.fontMetrics().height();
    return QFontMetrics(font_).height();
}

void Canvas::stretchDraw(int left, int top, int right, int bottom, const Bitmap24& source) {
    // The raster painter writes straight into the bitmap's memory, so a direct stretch
    // into the same rows is seen by later drawing.
    stretchNearest(source, target_, left, top, right, bottom);
}

void stretchNearest(const Bitmap24& source, Bitmap24& target, int left, int top, int right,
                    int bottom) {
    if (source.isEmpty() || target.isEmpty() || right <= left || bottom <= top) return;
    const int tw = right - left, th = bottom - top;
    const int x0 = std::max(0, left), x1 = std::min(target.width(), right);
    const int y0 = std::max(0, top), y1 = std::min(target.height(), bottom);
    if (x0 >= x1) return;
    // Source column of every target column, computed once per stretch.
    std::vector<int> columns(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[static_cast<size_t>(x - x0)] =
            3 * static_cast<int>(static_cast<int64_t>(x - left) * source.width() / tw);
    // Same width and a source fully covered: whole rows are copied as they are.
    const bool sameWidth = tw == source.width() && x0 == left;
    const size_t rowBytes = 3 * static_cast<size_t>(x1 - x0);
    int previous = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y - top) * source.height() / th);
        uint8_t* d = target.row(y) + 3 * x0;
        if (sy == previous) {
            // An enlarged row repeats the target row above it.
            std::memcpy(d, target.row(y - 1) + 3 * x0, rowBytes);
            continue;
        }
        previous = sy;
        const uint8_t* srow = source.row(sy);
        if (sameWidth) {
            std::memcpy(d, srow, rowBytes);
            continue;
        }
        for (int c : columns) {
            d[0] = srow[c];
            d[1] = srow[c + 1];
            d[2] = srow[c + 2];
            d += 3;
        }
    }
}

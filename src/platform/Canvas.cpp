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

namespace {
// A line as the canvas draws it. Qt fills a shape of more than about 96 rows on its worker
// threads: waking them costs a face more than the fill. A tall line is drawn in bands of
// fewer rows, each clipped to its own (a clip leaves every pixel as it would be).
void strokeLine(QPainter& painter, const QImage& image, int x0, int y0, int x1, int y1, int penWidth) {
    constexpr int kBandRows = 64;
    const qreal dpr = image.devicePixelRatio();
    const int reach = penWidth + 2;
    const int top = int(std::floor((std::min(y0, y1) - reach) * dpr));
    const int bottom = int(std::ceil((std::max(y0, y1) + reach) * dpr));
    if (bottom - top <= kBandRows) {
        painter.drawLine(x0, y0, x1, y1);
        return;
    }
    for (int row = std::max(0, top); row < std::min(bottom, image.height()); row += kBandRows) {
        painter.setClipRect(QRectF(0, row / dpr, image.width() / dpr, kBandRows / dpr));
        painter.drawLine(x0, y0, x1, y1);
    }
    painter.setClipping(false);
}

QPen roundPen(uint32_t colour, int width) {
    QPen pen(Canvas::toQColor(colour));
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Device pixels of a logical rectangle, rounded outwards.
QRect deviceBounds(qreal dpr, int left, int top, int right, int bottom) {
    return QRect(QPoint(int(std::floor(left * dpr)), int(std::floor(top * dpr))),
                 QPoint(int(std::ceil(right * dpr)), int(std::ceil(bottom * dpr))));
}
}  // namespace

Canvas::Canvas(Bitmap24& target, qreal scale, CoverageCache* cache)
    : target_(target), image_(target.view()), cache_(image_.isNull() ? nullptr : cache), scale_(scale), font_(defaultFont()) {
    if (!image_.isNull() && scale != 1.0) image_.setDevicePixelRatio(scale);
    if (!cache_) painter();
}

QPainter& Canvas::painter() {
    if (!painter_.isActive() && !image_.isNull()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setFont(font_);
        applyPen();
        applyBrush();
        // What the painter draws is not known to the cache.
        if (cache_) cache_->complete_ = false;
    }
    return painter_;
}

// Texts are measured where they are drawn: with a cache, on its scratch picture of the same
// size and scale, so that no painter on the face is needed.
QPainter& Canvas::measuringPainter() {
    if (!cache_) return painter();
    QPainter& p = cache_->scratch(image_.size(), scale_);
    if (p.font() != font_) p.setFont(font_);
    return p;
}

void Canvas::fillCovered(const CoverageCache::Runs& runs, uint32_t colour, QPoint by) {
    cache_->fill(target_, runs, colour, by);
}

Canvas::~Canvas() {
    if (painter_.isActive()) painter_.end();
}

void Canvas::applyPen() {
    if (!painter_.isActive()) return;
    painter_.setPen(roundPen(penColour_, penWidth_));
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
    if (!image_.isNull() && (x != penX_ || y != penY_)) {
        if (cache_) {
            const CoverageCache::Key key{CoverageCache::Key::Kind::Line, penX_, penY_, x, y, penWidth_, {}, {}, 0, false};
            const CoverageCache::Runs* runs = cache_->find(key);
            if (!runs) {
                cache_->scratch(image_.size(), scale_);
                const int x0 = penX_, y0 = penY_, width = penWidth_;
                runs = &cache_->draw(key, QPoint(), [&](QPainter& p) {
                    p.setPen(roundPen(0xFFFFFF, width));
                    p.setBrush(Qt::NoBrush);
                    strokeLine(p, cache_->scratch_, x0, y0, x, y, width);
                    const int reach = width + 2;
                    return deviceBounds(scale_, std::min(x0, x) - reach, std::min(y0, y) - reach,
                                        std::max(x0, x) + reach, std::max(y0, y) + reach);
                });
            }
            fillCovered(*runs, penColour_);
        } else {
            strokeLine(painter(), image_, penX_, penY_, x, y, penWidth_);
        }
    }
    penX_ = x;
    penY_ = y;
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    if (image_.isNull()) return;
    painter().drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
    if (image_.isNull() || brushStyle_ == BrushStyle::Clear) return;
    painter().fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                      toQColor(brushColour_));
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (image_.isNull()) return;
    if (cache_ && brushStyle_ == BrushStyle::Clear) {
        // At a whole number of device pixels per unit a text's pixels move with it: the
        // shadow and the text over it, or the name from one face to the next, are one.
        const bool movable = scale_ == std::floor(scale_);
        const QPoint origin = movable ? QPoint(int(x * scale_), int(y * scale_)) : QPoint();
        CoverageCache::Key key{CoverageCache::Key::Kind::MovableText, 0, 0, 0, 0, 0, text, font_.family(),
                               font_.pointSize(), font_.bold()};
        const CoverageCache::Runs* runs = movable ? cache_->find(key) : nullptr;
        if (!runs) {
            key.kind = CoverageCache::Key::Kind::Text;
            key.a = x;
            key.b = y;
            runs = cache_->find(key);
        }
        if (runs) {
            fillCovered(*runs, fontColour_, key.kind == CoverageCache::Key::Kind::Text ? QPoint() : origin);
            return;
        }
        QPainter& scratch = measuringPainter();
        const QFontMetrics fm = scratch.fontMetrics();
        // Glyphs may reach past their advance and the line's height: a generous box, found
        // without shaping the text.
        const int margin = fm.height();
        const QRect bounds = deviceBounds(scale_, x - margin, y - margin,
                                          x + fm.maxWidth() * int(text.size()) + 2 * margin, y + 2 * margin);
        const bool whole = cache_->scratch_.rect().contains(bounds);
        if (movable && whole) {
            key.kind = CoverageCache::Key::Kind::MovableText;
            key.a = key.b = 0;
        }
        const bool moved = key.kind == CoverageCache::Key::Kind::MovableText;
        fillCovered(cache_->draw(key, moved ? origin : QPoint(),
                                 [&](QPainter& p) {
                                     p.setPen(Qt::white);
                                     p.drawText(x, y + fm.ascent(), text);
                                     return bounds;
                                 }),
                    fontColour_, moved ? origin : QPoint());
        return;
    }
    QPainter& p = painter();
    const QFontMetrics fm = p.fontMetrics();
    if (brushStyle_ == BrushStyle::Solid)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), toQColor(brushColour_));
    const QPen saved = p.pen();
    p.setPen(toQColor(fontColour_));
    p.drawText(x, y + fm.ascent(), text);
    p.setPen(saved);
}

// Measured through a painter on a picture of the target's size and scale, so that the width
// is that of the resolution the text is drawn at.
int Canvas::textWidth(const QString& text) {
    if (image_.isNull()) return QFontMetrics(font_).horizontalAdvance(text);
    return measuringPainter().fontMetrics().horizontalAdvance(text);
}
int Canvas::textHeight(const QString&) {
    if (image_.isNull()) return QFontMetrics(font_).height();
    return measuringPainter().fontMetrics().height();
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

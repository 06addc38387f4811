#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "platform/Bitmap24.h"
#include "platform/CoverageCache.h"

// A drawing surface over a Bitmap24, shaped like the classic canvas: a pen, a brush,
// a font and a current position. It paints through QPainter on a QImage that wraps
// the bitmap's own memory, with antialiasing off, so that the face's pixel passes
// and the drawing share one buffer and colours stay exact.
class Canvas {
public:
    enum class BrushStyle { Solid, Clear };

    // `scale`: target pixels per drawing unit. Above 1 (a HiDPI face) lines, shapes and texts
    // are drawn at the target's full resolution while their coordinates stay in face pixels.
    // With a coverage cache, lines and texts on a clear brush are drawn from the pixels they
    // covered before (the same, whatever their colour) and recorded there; the painter is
    // then started only for what the cache cannot draw.
    explicit Canvas(Bitmap24& target, qreal scale = 1.0, CoverageCache* cache = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void setPen(uint32_t colour, int width = 1);
    void setPenColour(uint32_t colour);
    void setPenWidth(int width);
    void setBrush(uint32_t colour, BrushStyle style = BrushStyle::Solid);
    void setBrushColour(uint32_t colour);
    void setBrushStyle(BrushStyle style);
    void setFontSize(int points);
    void setFontBold(bool bold);
    void setFontColour(uint32_t colour);
    const QFont& font() const { return font_; }

    void moveTo(int x, int y);
    // Line from the current position to (x, y); the end point itself is not drawn.
    void lineTo(int x, int y);
    // Bounding rectangle with right and bottom exclusive; filled with the brush, outlined with the pen.
    void ellipse(int left, int top, int right, int bottom);
    // Filled with the brush only; right and bottom exclusive.
    void fillRect(int left, int top, int right, int bottom);
    void textOut(int x, int y, const QString& text);
    int textWidth(const QString& text);
    int textHeight(const QString& text);
    // Nearest-neighbour stretch of source into [left, right) x [top, bottom).
    void stretchDraw(int left, int top, int right, int bottom, const Bitmap24& source);

    static QColor toQColor(uint32_t colour) {
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    // The typeface every new canvas starts with.
    static QFont defaultFont();

private:
    void applyPen();
    void applyBrush();
    // The painter on the target, started on first use.
    QPainter& painter();
    QPainter& measuringPainter();
    // Fills the runs, moved by `by`, with the colour, and records them as drawn.
    void fillCovered(const CoverageCache::Runs& runs, uint32_t colour, QPoint by = QPoint());

    Bitmap24& target_;
    QImage image_;
    QPainter painter_;
    CoverageCache* cache_ = nullptr;
    qreal scale_ = 1.0;
    uint32_t penColour_ = 0;
    int penWidth_ = 1;
    uint32_t brushColour_ = 0xFFFFFF;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    uint32_t fontColour_ = 0;
    QFont font_;
    int penX_ = 0;
    int penY_ = 0;
};

// Nearest-neighbour stretch between 24-bit images, no blending: each target pixel takes
// exactly one source pixel, so a key colour stays exact at every size.
void stretchNearest(const Bitmap24& source, Bitmap24& target, int left, int top, int right,
                    int bottom);

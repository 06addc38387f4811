/*
 * Places and draws the dial's marks and number labels, and fits the face's texts to half its
 * width. markPlaces() turns a division count into pixel positions, and drawMarksAndLabels() draws
 * them in that order, shadow before mark. drawFaceTexts() goes through drawFaceText() to
 * fitTextSize(), which can save measurements with a TextFitCache. Pen, brush and font are state of
 * the shared canvas, so the order of the calls matters.
 */
#include "face/DialMarks.h"

#include <cmath>

#include "face/WorldTime.h"
#include "platform/Canvas.h"

namespace {
constexpr uint32_t kBlack = 0;
constexpr uint32_t kYellow = colourValue(255, 255, 0);

int truncInt(double v) { return static_cast<int>(std::trunc(v)); }

enum class Part { Mark, Shadow };

// Draws the shape of one mark or its shadow with the canvas's current pen and brush.
void drawShape(Canvas& c, MarkStyle style, const MarkPlace& p, Part part) {
    const int X = p.mark.x, Y = p.mark.y;
    const bool major = p.major;
    switch (style) {
        case MarkStyle::Dots:
            if (part == Part::Shadow) c.ellipse(X + 1, Y + 1, X + 3, Y + 3);
            else c.ellipse(X - 1, Y - 1, X + 1, Y + 1);
            break;
        // The shadow is the same box moved two pixels right and down: a major mark spans -4 to 4
        // and its shadow -2 to 6, a minor one -2 to 2 and 0 to 4.
        case MarkStyle::Circle:
        case MarkStyle::Square: {
            // Both shapes share their rectangles: an ellipse in it, or the rectangle filled.
            const int lo = part == Part::Shadow ? (major ? -2 : 0) : (major ? -4 : -2);
            const int hi = part == Part::Shadow ? (major ? 6 : 4) : (major ? 4 : 2);
            if (style == MarkStyle::Circle) c.ellipse(X + lo, Y + lo, X + hi, Y + hi);
            else c.fillRect(X + lo, Y + lo, X + hi, Y + hi);
            break;
        }
        case MarkStyle::Line:
            // A line mark has no shadow: for Part::Shadow nothing is drawn.
            if (part == Part::Mark) {
                c.moveTo(X, Y);
                c.lineTo(p.inner.x, p.inner.y);
            }
            break;
        default:  // no style chosen: labels only
            break;
    }
}

// Leaves the brush clear and the font bold at 12. Callers must make the brush solid again before a
// filled shape, and the next label is measured with this font.
void labelFont(Canvas& c, uint32_t colour) {
    c.setBrushStyle(Canvas::BrushStyle::Clear);
    c.setFontColour(colour);
    c.setFontSize(12);
    c.setFontBold(true);
}
}  // namespace

std::vector<MarkPlace> markPlaces(int divisions, const FaceGeometry& g, bool reverse,
                                  bool shortArrows) {
    std::vector<MarkPlace> places;
    if (divisions <= 0) return places;
    // Place 12 has the angle of place 0, but only k = 12 counts as major, so the top gets its
    // label "12" from this extra round.
    const int count = divisions == 12 ? 13 : divisions;
    places.reserve(static_cast<size_t>(count));
    const double step = kTwoPiPrime / divisions;
    const int ringX = (3 * g.cx) / 4, ringY = (3 * g.cy) / 4;
    const int labelX = g.cx / 2, labelY = g.cy / 2;
    const int ringS = (3 * g.secondLength) / 4, labelS = g.secondLength / 2;
    for (int k = 0; k < count; ++k) {
        MarkPlace p;
        p.k = k;
        p.major = k % 3 == 0 && k != 0;
        p.angle = -kHalfPiPrime + k * step;
        // Taking off a quarter turn makes the sine about -cos(angle) and the cosine about
        // sin(angle): x is mirrored and y kept, so place 3 of 12 lands on the left. Both axes use
        // the second hand's length here, giving a circle where the other branch can give an
        // ellipse.
        if (reverse) {
            const double s = std::sin(p.angle - kHalfPiPrime), c = std::cos(p.angle - kHalfPiPrime);
            p.mx = s * ringS;
            p.my = c * ringS;
            p.lx = s * labelS;
            p.ly = c * labelS;
        } else {
            const double c = std::cos(p.angle), s = std::sin(p.angle);
            p.mx = c * ringX;
            p.my = s * ringY;
            p.lx = c * labelX;
            p.ly = s * labelY;
        }
        // Only the mark moves inward; the label offsets stay as they are.
        if (shortArrows) {
            p.mx *= 0.5;
            p.my *= 0.5;
        }
        p.mark = {truncInt(g.cx + p.mx), truncInt(g.cy + p.my)};
        // Two thirds of the mark's offset: a mark 60 pixels right of the centre has its inner end
        // 40 pixels right.
        p.inner = {truncInt(g.cx + p.mx * 2 * (1.0 / 3)), truncInt(g.cy + p.my * 2 * (1.0 / 3))};
        places.push_back(p);
    }
    return places;
}

void drawMarksAndLabels(Canvas& c, const FaceGeometry& g, int divisions, const HandPalette& pal,
                        const ClockOptions& o) {
    const MarkStyle style = o.Marks;
    for (const MarkPlace& p : markPlaces(divisions, g, o.ReverseDirection, o.ShortArrows)) {
        c.setPenWidth(1);
        if (p.major) {
            // Measured with the font the canvas has at this moment, as the label is placed.
            const QString text = QString::number(p.k);
            const int tw = c.textWidth(text) / 2;
            const int th = c.textHeight(text) / 2;
            const int LX = truncInt(g.cx + p.lx - tw), LY = truncInt(g.cy + p.ly - th);
            if (o.ShadowedArrows) {
                if (o.Labels) {
                    labelFont(c, kBlack);
                    c.textOut(LX + 1, LY + 1, text);
                }
                c.setBrush(kBlack, Canvas::BrushStyle::Solid);
                c.setPenColour(kBlack);
                drawShape(c, style, p, Part::Shadow);
            }
            c.setBrushColour(pal.HourCoreColor);
            c.setPenColour(pal.HourCoreColor);
            if (o.Labels) {
                labelFont(c, pal.HourCoreColor);
                c.textOut(LX, LY, text);
            }
            // labelFont() may have cleared the brush just above.
            c.setBrushStyle(Canvas::BrushStyle::Solid);
            drawShape(c, style, p, Part::Mark);
        } else {
            if (o.ShadowedArrows) {
                c.setBrush(kBlack, Canvas::BrushStyle::Solid);
                c.setPenColour(kBlack);
                drawShape(c, style, p, Part::Shadow);
            }
            c.setBrush(pal.MinuteColor, Canvas::BrushStyle::Solid);
            c.setPenColour(pal.MinuteCoreColor);
            drawShape(c, style, p, Part::Mark);
        }
    }
}

// The pointer leads into the table, so a later store() can invalidate it; copy the fit before
// storing anything.
const TextFitCache::Fit* TextFitCache::find(const QString& text, int limit,
                                            const QString& family) const {
    const auto it = fits_.constFind(QString::number(limit) + QLatin1Char('\n') + family +
                                    QLatin1Char('\n') + text);
    return it == fits_.constEnd() ? nullptr : &*it;
}

void TextFitCache::store(const QString& text, int limit, const QString& family, Fit fit) {
    // The time text changes every second; keep the table small rather than growing all day.
    if (fits_.size() > 64) fits_.clear();
    // The check runs before the insert, so the table holds at most 65 fits.
    fits_.insert(QString::number(limit) + QLatin1Char('\n') + family + QLatin1Char('\n') + text, fit);
    if (lastSizes_.size() > 16) lastSizes_.clear();
    lastSizes_.insert(QString::number(limit) + QLatin1Char('\n') + family, fit.size);
}

// Gives 0 when nothing is remembered, which fitTextSize() takes as no hint.
int TextFitCache::lastSize(int limit, const QString& family) const {
    return lastSizes_.value(QString::number(limit) + QLatin1Char('\n') + family, 0);
}

TextFitCache::Fit fitTextSize(Canvas& c, const QString& text, int limit, TextFitCache* cache) {
    c.setFontBold(true);
    const QString family = c.font().family();
    if (cache) {
        if (const TextFitCache::Fit* hit = cache->find(text, limit, family)) {
            // The caller draws next, so a hit must set the size on the canvas too.
            c.setFontSize(hit->size);
            return *hit;
        }
    }
    // Each call leaves the canvas at the size it measured. The search below relies on this; the
    // hint path has to step back from hint + 1.
    const auto measure = [&](int size) -> TextFitCache::Fit {
        c.setFontSize(size);
        return {size, c.textWidth(text)};
    };
    // A text's width grows with its size: where it fits at the last size and not one
    // larger, that size is the largest that fits, as the search from 20 down would find.
    int from = 20;
    // With hint 14, a text that fits at 14 but not at 15 is settled in two measurements. If 14 is
    // too wide the search starts at 13, and if 15 fits too it starts at 20. A hint of 6 is left
    // out because starting at 5 would skip the loop and return a width never measured.
    if (const int hint = cache ? cache->lastSize(limit, family) : 0; hint > 6 && hint <= 20) {
        const TextFitCache::Fit atHint = measure(hint);
        if (atHint.width < limit) {
            if (hint == 20 || measure(hint + 1).width >= limit) {
                c.setFontSize(hint);
                cache->store(text, limit, family, atHint);
                return atHint;
            }
        } else {
            from = hint - 1;
        }
    }
    TextFitCache::Fit fit;
    // If no size fits, the loop runs out with the fit for size 6, whose width may reach or pass
    // the limit.
    for (int size = from; size >= 6; --size) {
        fit = measure(size);
        if (fit.width < limit) break;
    }
    if (cache) cache->store(text, limit, family, fit);
    return fit;
}

void drawFaceText(Canvas& c, const QString& text, int width, int top, TextFitCache* cache) {
    c.setBrushStyle(Canvas::BrushStyle::Clear);
    const TextFitCache::Fit fit = fitTextSize(c, text, width / 2, cache);
    // On a face 200 wide, a text 80 wide starts at 100 - 40 = 60.
    const int left = width / 2 - fit.width / 2;
    c.setFontColour(kBlack);
    c.textOut(left + 1, top + 1, text);
    c.setFontColour(kYellow);
    c.textOut(left, top, text);
}

// Both texts share one limit and so one size hint. A cache hit stores nothing, so an unchanged
// owner's name leaves the time text's hint in place.
void drawFaceTexts(Canvas& c, int width, int height, const QString& timeText,
                   const QString& ownerName, const ClockOptions& o, TextFitCache* cache) {
    if (o.Date) drawFaceText(c, timeText, width, height / 3, cache);
    if (o.Name) drawFaceText(c, ownerName, width, (2 * height) / 3, cache);
}

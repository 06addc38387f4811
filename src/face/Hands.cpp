/*
 * Places the hands of a face and draws them as straight pen lines from the dial's centre.
 * faceGeometry derives centre and lengths, handTip turns an angle and a length into an end point,
 * and drawHands passes each hand's values to drawHand. Coordinates stay in face pixels;
 * composeFace gives the scale to the canvas. Later lines cover earlier ones, so the drawing order
 * decides what lies on top.
 */
#include "face/Hands.h"

#include <cmath>

#include "face/DialRect.h"
#include "platform/Canvas.h"

void dialCentre(const DialRect& d, int faceWidth, int faceHeight, int& x, int& y) {
    if (d.isZero()) {
        x = faceWidth / 2;
        y = faceHeight / 2;
        return;
    }
    // Left 10 and Right 21 give 10 + 11 / 2 = 15; swapped, they give 21 - 5 = 16.
    x = static_cast<int>(d.Left + (static_cast<int64_t>(d.Right) - d.Left) / 2);
    y = static_cast<int>(d.Top + (static_cast<int64_t>(d.Bottom) - d.Top) / 2);
}

FaceGeometry faceGeometry(int width, int height, const DialRect& dial, bool shortArrows) {
    FaceGeometry g;
    dialCentre(dial, width, height, g.cx, g.cy);
    // The radius is the centre's smaller coordinate. A 200 x 160 face without a dial has its
    // centre at (100, 80) and r = 80, so the hands are 40, 53 and 60 long, or 20, 26 and 30 when
    // short.
    g.r = std::min(g.cx, g.cy);
    g.hourLength = g.r / 2;
    g.minuteLength = (2 * g.r) / 3;
    g.secondLength = (3 * g.r) / 4;
    if (shortArrows) {
        g.hourLength /= 2;
        g.minuteLength /= 2;
        g.secondLength /= 2;
    }
    return g;
}

// With centre (100, 100) and length 40, angle 0 ends at (100, 140), or at (60, 100) in reverse.
// The angle is in radians, and as it grows the two forms turn in opposite directions.
Point handTip(const FaceGeometry& g, double angle, int length, bool reverse, double offset) {
    if (reverse)
        return {static_cast<int>(std::trunc(g.cx - std::cos(angle) * length + offset)),
                static_cast<int>(std::trunc(g.cy - std::sin(angle) * length + offset))};
    return {static_cast<int>(std::trunc(g.cx + std::sin(angle) * length + offset)),
            static_cast<int>(std::trunc(g.cy + std::cos(angle) * length + offset))};
}

HandWidths handWidths(Hand hand, bool thin) {
    HandWidths w{};
    switch (hand) {
        case Hand::Hour: w = {7, 7, 3}; break;
        case Hand::Minute: w = {4, 4, 2}; break;
        case Hand::Second: w = {2, 3, 1}; break;
    }
    // Integer halving takes the hour hand from 7, 7, 3 to 3, 3, 1.
    if (thin) {
        w.shadow /= 2;
        w.outer /= 2;
        // The second hand's core is 1 already and stays visible.
        if (hand != Hand::Second) w.inner /= 2;
    }
    return w;
}

namespace {
void drawHand(Canvas& canvas, const FaceGeometry& g, Hand hand, double angle, int length,
              uint32_t outer, uint32_t core, const ClockOptions& o) {
    const HandWidths w = handWidths(hand, o.ThinArrows);
    const Point tip = handTip(g, angle, length, o.ReverseDirection);
    if (o.ShadowedArrows) {
        const Point shadow = handTip(g, angle, length, o.ReverseDirection, 2);
        canvas.setPen(0, w.shadow);
        canvas.moveTo(g.cx + 2, g.cy + 2);
        canvas.lineTo(shadow.x, shadow.y);
    }
    canvas.setPen(outer, w.outer);
    canvas.moveTo(g.cx, g.cy);
    canvas.lineTo(tip.x, tip.y);
    // Starts at the tip, where the outer line left the pen, and runs back to the centre; a move in
    // between would shift this line.
    canvas.setPen(core, w.inner);
    canvas.lineTo(g.cx, g.cy);
}
}  // namespace

void drawHands(Canvas& canvas, const FaceGeometry& g, const HandPalette& p,
               const WorldTimeResult& wt, const ClockOptions& o) {
    drawHand(canvas, g, Hand::Hour, wt.HourAngle, g.hourLength, p.HourColor, p.HourCoreColor, o);
    drawHand(canvas, g, Hand::Minute, wt.MinuteAngle, g.minuteLength, p.MinuteColor,
             p.MinuteCoreColor, o);
    if (o.Seconds)
        drawHand(canvas, g, Hand::Second, wt.SecondAngle, g.secondLength, p.SecondColor,
                 p.SecondCoreColor, o);
}

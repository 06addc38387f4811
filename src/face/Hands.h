#pragma once
#include "options/ClockOptions.h"
#include "face/HandPalette.h"
#include "face/WorldTime.h"

#include "face/DialRect.h"

class Canvas;

// Centre, radius and hand lengths of a face, in face pixels.
struct FaceGeometry {
    int cx = 0, cy = 0, r = 0;
    int hourLength = 0, minuteLength = 0, secondLength = 0;
};

// Centre of the dial: the middle of DialRect, or of the face when all four are 0. Halves cut
// toward zero; 64-bit so that no value a skin file holds can overflow.
void dialCentre(const DialRect& dial, int faceWidth, int faceHeight, int& x, int& y);
FaceGeometry faceGeometry(int width, int height, const DialRect& dial, bool shortArrows);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Tip of a hand of `length` at `angle`; `offset` is added before truncation (the shadow's 2).
Point handTip(const FaceGeometry& g, double angle, int length, bool reverse, double offset = 0);

// Pen widths of one hand: shadow, outer line, inner line.
struct HandWidths {
    int shadow, outer, inner;
};
enum class Hand { Hour, Minute, Second };
HandWidths handWidths(Hand hand, bool thin);

// Hour, minute and (when on) second hand, each as shadow, outer line and inner line.
void drawHands(Canvas& canvas, const FaceGeometry& g, const HandPalette& palette,
               const WorldTimeResult& wt, const ClockOptions& options);

#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "options/ClockOptions.h"
#include "face/HandPalette.h"
#include "face/Hands.h"

class Canvas;

// One mark position of the dial: where its mark and its label go.
struct MarkPlace {
    int k = 0;             // position number, also the label text
    bool major = false;    // every third position except the top one
    double angle = 0;
    double mx = 0, my = 0; // offset of the mark point from the centre
    double lx = 0, ly = 0; // offset of the label centre from the centre
    Point mark;            // mark point
    Point inner;           // inner end of a line mark
};

// The positions of a dial of N divisions, in drawing order: k = 0 .. N - 1, and for the
// 12-division dial k = 12 once more at the top.
std::vector<MarkPlace> markPlaces(int divisions, const FaceGeometry& g, bool reverse,
                                  bool shortArrows);

// Marks and labels of the dial, drawn in place order.
void drawMarksAndLabels(Canvas& canvas, const FaceGeometry& g, int divisions,
                        const HandPalette& palette, const ClockOptions& options);

// Remembers the fitted size of a text between ticks, so that an unchanged text on an
// unchanged face is not measured again at every size.
class TextFitCache {
public:
    struct Fit {
        int size = 6;
        int width = 0;
    };
    const Fit* find(const QString& text, int limit, const QString& family) const;
    void store(const QString& text, int limit, const QString& family, Fit fit);
    // The size the last text of this room fitted at: the next time text (a second later)
    // almost always fits at it too, which two measurements confirm.
    int lastSize(int limit, const QString& family) const;

private:
    QHash<QString, Fit> fits_;
    QHash<QString, int> lastSizes_;
};

// The largest size from 20 down to 6 at which the text is narrower than `limit`, else 6,
// with the bold font of the canvas; the canvas is left at that size.
TextFitCache::Fit fitTextSize(Canvas& canvas, const QString& text, int limit,
                              TextFitCache* cache = nullptr);

// A centred text in yellow with a black shadow one pixel down and right, at `top`.
void drawFaceText(Canvas& canvas, const QString& text, int width, int top,
                  TextFitCache* cache = nullptr);

// The time text at a third of the height and the owner's name at two thirds, as chosen.
void drawFaceTexts(Canvas& canvas, int width, int height, const QString& timeText,
                   const QString& ownerName, const ClockOptions& options,
                   TextFitCache* cache = nullptr);

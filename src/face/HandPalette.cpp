/*
 * Turns a hand colour scheme into the six colour values of one face. schemeOf supplies the base
 * colours and the kind of shimmer, computeHandPalette adds a random offset to each channel, and
 * toColour clamps and packs the sums. Nothing is kept here between calls, so offsets do not add up
 * from face to face. composeFace compares the result with the palette of its kept still part, so a
 * changed colour has that part drawn anew.
 */
#include "face/HandPalette.h"

#include <algorithm>

#include "platform/Bitmap24.h"

namespace {
struct Rgb {
    int r, g, b;
};

// Base colours of one scheme: outer and core of the hour, minute and second hands.
struct Scheme {
    Rgb outer[3];
    Rgb core[3];
};

enum class Shimmer { None, Silver, Gold, Sky, Black, White };

Scheme schemeOf(ArrowColor arrows, Shimmer& shimmer) {
    switch (arrows) {
        case ArrowColor::Silver:
            shimmer = Shimmer::Silver;
            return {{{128, 128, 128}, {128, 128, 128}, {128, 128, 128}},
                    {{190, 190, 190}, {190, 190, 190}, {190, 190, 190}}};
        case ArrowColor::Gold:
            shimmer = Shimmer::Gold;
            return {{{128, 95, 28}, {128, 95, 28}, {128, 95, 28}},
                    {{250, 200, 50}, {250, 200, 50}, {250, 200, 50}}};
        case ArrowColor::Sky:
            shimmer = Shimmer::Sky;
            return {{{50, 50, 240}, {50, 50, 240}, {53, 53, 240}},
                    {{210, 210, 240}, {210, 210, 240}, {215, 211, 240}}};
        case ArrowColor::Black:
            shimmer = Shimmer::Black;
            return {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
        case ArrowColor::White:
            shimmer = Shimmer::White;
            return {{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
                    {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}};
        default:  // Colored, also when no scheme is chosen
            shimmer = Shimmer::None;
            return {{{0, 200, 0}, {0, 0, 200}, {200, 0, 0}},
                    {{50, 255, 50}, {50, 50, 255}, {255, 50, 50}}};
    }
}

// One shimmer offset. `lastBlue` marks the blue of the second hand's core, which Silver
// only ever darkens.
int shimmerOffset(Shimmer s, IRandom& random, bool lastBlue) {
    switch (s) {
        case Shimmer::Silver:
            // A draw of 4 gives -6 for that blue, so 190 becomes 184; elsewhere Silver turns the
            // same 4 into -6 too, but a 12 into +2.
            return lastBlue ? random.bounded(10) - 10 : random.bounded(20) - 10;
        case Shimmer::Gold:
            return random.bounded(10) - 5;
        case Shimmer::Sky:
            return random.bounded(20) - 10;
        case Shimmer::Black:
            // Black's channels start at 0 and White's at 255, so the draw is added for one and
            // subtracted for the other; the opposite sign would be lost in toColour's clamp.
            return random.bounded(20);
        case Shimmer::White:
            return -random.bounded(20);
        case Shimmer::None:
            break;
    }
    return 0;
}

uint32_t toColour(const Rgb& c) {
    // Clamped before packing, since a channel above 255 would carry into the next one: a red of
    // 256 would read as a green of 1.
    return colourValue(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}
}  // namespace

HandPalette computeHandPalette(ArrowColor arrows, IRandom& random) {
    Shimmer shimmer = Shimmer::None;
    Scheme s = schemeOf(arrows, shimmer);
    if (shimmer != Shimmer::None) {
        for (int hand = 0; hand < 3; ++hand) {
            Rgb& o = s.outer[hand];
            Rgb& c = s.core[hand];
            // One statement per draw fixes the order in which the random numbers are used;
            // swapping lines would give a repeatable source's numbers to other channels.
            o.r += shimmerOffset(shimmer, random, false);
            c.r += shimmerOffset(shimmer, random, false);
            o.g += shimmerOffset(shimmer, random, false);
            c.g += shimmerOffset(shimmer, random, false);
            o.b += shimmerOffset(shimmer, random, false);
            c.b += shimmerOffset(shimmer, random, hand == 2);
        }
    }
    HandPalette p;
    p.HourColor = toColour(s.outer[0]);
    p.HourCoreColor = toColour(s.core[0]);
    p.MinuteColor = toColour(s.outer[1]);
    p.MinuteCoreColor = toColour(s.core[1]);
    p.SecondColor = toColour(s.outer[2]);
    p.SecondCoreColor = toColour(s.core[2]);
    return p;
}

#pragma once
#include <cstdlib>

#include "face/FaceComposer.h"
#include "platform/Bitmap24.h"

// Small fixtures shared by the face tests.
namespace facetest {

inline constexpr uint32_t kGrey = colourValue(100, 100, 100);

// A face that is all face (black mask) on a grey base picture, nothing else drawn.
inline ClockOptions plainOptions() {
    ClockOptions o;
    o.Arrows = ArrowColor::Colored;
    o.Clocks = ClockCycle::Hours12;
    o.Marks = MarkStyle::None;
    o.Labels = false;
    o.Date = false;
    o.Name = false;
    o.Magnifyer = false;
    o.ShadowedArrows = false;
    return o;
}

inline Bitmap24 filled(int w, int h, uint32_t colour) {
    Bitmap24 b(w, h);
    b.fill(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
           static_cast<uint8_t>(colour));
    return b;
}

inline LocalDateTime at(int hour, int minute, int second) { return {2024, 5, 17, hour, minute, second}; }

// Counts the pixels of a colour in a column, from y0 to y1 inclusive.
inline int countInColumn(const Bitmap24& b, int x, int y0, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += b.pixel(x, y) == colour;
    return n;
}

inline int countColour(const Bitmap24& b, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y) == colour;
    return n;
}

}  // namespace facetest

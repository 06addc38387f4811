#include <gtest/gtest.h>

#include <cmath>

#include "FaceSupport.h"
#include "face/Outline.h"

using namespace facetest;

namespace {

// Black inside a circle (the clock), white outside.
Bitmap24 roundMask(int size) {
    Bitmap24 m = filled(size, size, colourValue(255, 255, 255));
    const double c = size / 2.0, r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) <= r) m.setPixel(x, y, 0);
    return m;
}

Bitmap24 squareMask(int size, int inset) {
    Bitmap24 m = filled(size, size, colourValue(255, 255, 255));
    for (int y = inset; y < size - inset; ++y)
        for (int x = inset; x < size - inset; ++x) m.setPixel(x, y, 0);
    return m;
}

int partlyCovered(const std::vector<uint8_t>& alpha) {
    int n = 0;
    for (uint8_t a : alpha) n += a > 0 && a < 255;
    return n;
}

}  // namespace

// Holes at a fractional scale take the state of the mask pixel under them, and none of
// them is lost or added where the mask is whole.
TEST(Outline, DeviceHolesFollowTheMaskAtEveryScale) {
    const Bitmap24 mask = roundMask(40);
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        const QSize size(int(std::lround(40 * scale)), int(std::lround(40 * scale)));
        const Bitmap24 holes = deviceMask(mask, size);
        ASSERT_EQ(QSize(holes.width(), holes.height()), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(holes.isBlack(x, y), mask.isBlack(x * 40 / size.width(), y * 40 / size.height()))
                    << scale << " at " << x << "," << y;
    }
}

// A round mask gives a soft edge at every scale, from its plain or its dense form; a square
// one stays crisp (its edges lie on pixel borders), and the inside is whole.
TEST(Outline, CoverageIsSoftOnlyWhereTheOutlineIsRound) {
    const Bitmap24 round = roundMask(60), dense = roundMask(120), square = squareMask(60, 10);
    for (const QSize size : {QSize(60, 60), QSize(90, 90), QSize(120, 120)}) {
        for (const Bitmap24* mask : {&round, &dense}) {
            const std::vector<uint8_t> alpha = outlineCoverage(*mask, size);
            const int w = size.width();
            EXPECT_EQ(alpha[static_cast<size_t>(w / 2) * w + w / 2], 255);
            EXPECT_EQ(alpha[0], 0);
            // Most of the circumference is partly covered.
            EXPECT_GT(partlyCovered(alpha), 2 * w) << w << " from " << mask->width();
        }
        // The square's straight edges stay crisp: only its corners are rounded off.
        const std::vector<uint8_t> crisp = outlineCoverage(square, size);
        const double scale = size.width() / 60.0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const uint8_t a = crisp[static_cast<size_t>(y) * size.width() + x];
                if (a == 0 || a == 255) continue;
                const double fromX = std::min(std::abs(x - 10 * scale), std::abs(x - 50 * scale));
                const double fromY = std::min(std::abs(y - 10 * scale), std::abs(y - 50 * scale));
                EXPECT_TRUE(fromX <= 3 * scale && fromY <= 3 * scale) << "soft at " << x << "," << y << " of " << size.width();
            }
    }
}

// The smooth outline: holes exactly where nothing is covered; every covered pixel outside the
// one-bit outline shows the colour of a pixel inside it, never what the pictures hold out there.
TEST(Outline, FringeShowsTheInsideColourAndHolesAreUncovered) {
    const Bitmap24 mask = roundMask(50);
    const QSize size(75, 75);
    const Bitmap24 oneBit = deviceMask(mask, size);
    const SmoothOutline outline = smoothOutline(mask, oneBit);
    ASSERT_FALSE(outline.fringe.empty());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            EXPECT_EQ(outline.holes.isBlack(x, y), outline.alpha[static_cast<size_t>(y) * 75 + x] > 0);

    // Inside the one-bit outline a face colour, outside it a colour the skin never meant to show.
    Bitmap24 face(75, 75);
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 75; ++x) face.setPixel(x, y, oneBit.isBlack(x, y) ? colourValue(10, 20, 30 + x) : colourValue(255, 0, 255));
    fillFringe(outline.fringe, face);
    for (const FringePixel& f : outline.fringe) {
        const int x = int(f.pixel % 75), y = int(f.pixel / 75), fx = int(f.from % 75), fy = int(f.from / 75);
        EXPECT_FALSE(oneBit.isBlack(x, y));
        EXPECT_TRUE(oneBit.isBlack(fx, fy));
        EXPECT_LE(std::abs(fx - x), 2);
        EXPECT_LE(std::abs(fy - y), 2);
        EXPECT_EQ(face.pixel(x, y), face.pixel(fx, fy));
    }
}

// Composed with the smooth outline's holes and fringe, no pixel the window shows (alpha above
// 0) is of the key colour, and every hole is.
TEST(Outline, ComposedFaceHasNoKeyColourWhereItIsShown) {
    const ClockOptions o = plainOptions();
    const Bitmap24 mask = roundMask(40);
    Bitmap24 mech = filled(40, 40, colourValue(255, 0, 255));  // the picture outside the outline
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (mask.isBlack(x, y)) mech.setPixel(x, y, kGrey);
    const QSize size(60, 60);
    const SmoothOutline outline = smoothOutline(mask, deviceMask(mask, size));
    FaceInputs in;
    in.options = &o;
    in.mask = &mask;
    in.mech = &mech;
    in.now = at(10, 10, 30);
    in.scale = 1.5;
    in.holes = &outline.holes;
    in.fringe = &outline.fringe;
    Bitmap24 work;
    composeFace(in, work);
    ASSERT_EQ(QSize(work.width(), work.height()), size);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool shown = outline.alpha[static_cast<size_t>(y) * 60 + x] > 0;
            EXPECT_EQ(work.pixel(x, y) == kKeyColour, !shown) << x << "," << y;
            if (shown) {
                EXPECT_NE(work.pixel(x, y), colourValue(255, 0, 255)) << x << "," << y;
            }
        }
}

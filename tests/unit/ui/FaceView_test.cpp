#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/FaceView.h"

namespace {

// What the widget shows, read back through its own paint event.
Bitmap24 shown(FaceView& box) { return Bitmap24::fromImage(box.grab().toImage()); }

Bitmap24 face(int w, int h, uint32_t background) {
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, background);
    return b;
}

}  // namespace

// The window keeps its own copy of the face and updates only rows that changed: every
// later face must still be shown exactly, holes included, at 100 % and 200 %.
TEST(FaceView, ShowsEveryPresentedFaceExactly) {
    for (int zoom : {1, 2}) {
        QWidget top;
        FaceView box(&top);
        box.resize(40 * zoom, 30 * zoom);

        Bitmap24 first = face(40, 30, colourValue(10, 20, 30));
        first.setPixel(0, 0, kKeyColour);
        box.present(first);
        EXPECT_EQ(shown(box), box.presented());
        const int rebuilds = box.shapeRebuilds();

        // A small change in one corner, the hole unchanged: shown exactly, shape kept.
        Bitmap24 second = first;
        second.setPixel(39, 29, colourValue(200, 0, 0));
        second.setPixel(5, 7, colourValue(0, 255, 0));
        box.present(second);
        EXPECT_EQ(shown(box), box.presented());
        EXPECT_EQ(box.presented().pixel(39 * zoom, 29 * zoom), colourValue(200, 0, 0));
        EXPECT_EQ(box.presented().pixel(5 * zoom, 7 * zoom), colourValue(0, 255, 0));
        EXPECT_EQ(box.shapeRebuilds(), rebuilds);

        // Back to the first face: the changed pixels are restored; a new hole rebuilds the shape.
        Bitmap24 third = first;
        third.setPixel(20, 15, kKeyColour);
        box.present(third);
        EXPECT_EQ(shown(box), box.presented());
        EXPECT_EQ(box.presented().pixel(39 * zoom, 29 * zoom), colourValue(10, 20, 30));
        EXPECT_EQ(box.shapeRebuilds(), rebuilds + 1);
        EXPECT_FALSE(box.shape().contains(QPoint(20 * zoom, 15 * zoom)));
        EXPECT_TRUE(box.shape().contains(QPoint(21 * zoom + zoom, 15 * zoom)));
    }
}

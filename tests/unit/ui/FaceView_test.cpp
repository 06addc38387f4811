#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QRegion>
#include <QSignalSpy>
#include <QWidget>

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

// Only the changed parts of a face are handed on to be repainted: two far-apart changes
// are two small rectangles, not the rectangle that spans both; an unchanged face nothing.
TEST(FaceView, HandsOnOnlyTheChangedParts) {
    QWidget top;
    FaceView box(&top);
    box.resize(200, 200);
    const Bitmap24 first = face(200, 200, colourValue(10, 20, 30));
    box.present(first);
    EXPECT_EQ(box.lastChange(), QRegion(0, 0, 200, 200)) << "the first face is new everywhere";

    Bitmap24 second = first;
    second.setPixel(10, 10, colourValue(200, 0, 0));
    second.setPixel(11, 12, colourValue(200, 0, 0));
    second.setPixel(190, 190, colourValue(0, 200, 0));
    box.present(second);
    const QRegion changed = box.lastChange();
    EXPECT_EQ(changed.rectCount(), 2);
    for (QPoint p : {QPoint(10, 10), QPoint(11, 12), QPoint(190, 190)}) EXPECT_TRUE(changed.contains(p)) << p.x() << "," << p.y();
    int area = 0;
    for (const QRect& r : changed) area += r.width() * r.height();
    EXPECT_LE(area, 2 * 16 * 8);
    EXPECT_EQ(shown(box), box.presented());

    box.present(second);
    EXPECT_TRUE(box.lastChange().isEmpty());
}

// The face's maker may say where a face changed since the one it made before: only there
// is compared. The word counts only against the face shown last; a face drawn over the
// same bitmap after another was shown is compared whole.
TEST(FaceView, ComparesOnlyWhereTheMakerSaysTheFaceChanged) {
    QWidget top;
    FaceView box(&top);
    box.resize(60, 40);
    Bitmap24 bitmap = face(60, 40, colourValue(10, 20, 30));
    box.present(bitmap);

    // The maker's word: row 5, columns 8 to 20.
    uint64_t before = bitmap.serial();
    bitmap.setPixel(9, 5, colourValue(200, 0, 0));
    const CoverageCache::Runs there{{5, 8, 20}};
    box.present(bitmap, &there, before);
    EXPECT_EQ(box.presented().pixel(9, 5), colourValue(200, 0, 0));
    EXPECT_EQ(shown(box), box.presented());

    // Another face was shown in between: the word is about a face the window no longer
    // shows, so a change outside it still reaches the screen.
    before = bitmap.serial();
    box.present(face(60, 40, colourValue(0, 0, 90)));
    bitmap.setPixel(50, 30, colourValue(0, 200, 0));
    box.present(bitmap, &there, before);
    EXPECT_EQ(box.presented(), bitmap);
    EXPECT_EQ(shown(box), bitmap);
}

TEST(FaceView, ReportsThePointerInFaceCoordinates) {
    FaceView view(nullptr);
    view.resize(100, 80);
    QSignalSpy pressed(&view, &FaceView::pressed), moved(&view, &FaceView::moved), released(&view, &FaceView::released),
        entered(&view, &FaceView::entered), left(&view, &FaceView::left);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&view, &enter);
    send(QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton, Qt::NoButton);
    send(QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);

    EXPECT_EQ(entered.count(), 1);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toPoint(), QPoint(10, 20));
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved[0][0].toPoint(), QPoint(30, 40));
    EXPECT_TRUE(moved[0][1].toBool()) << "a button was held";
    EXPECT_EQ(moved[1][0].toPoint(), QPoint(50, 60));
    EXPECT_FALSE(moved[1][1].toBool());
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

// A window that grew (a zoom) is painted before a face of its size comes: what the last face
// does not cover is painted too (in the key colour), so nothing unwritten reaches the display.
TEST(FaceView, AGrownViewPaintsAllOfItselfBeforeItsNextFace) {
    QWidget top;
    FaceView box(&top);
    box.resize(40, 30);
    box.present(face(40, 30, colourValue(10, 20, 30)));
    box.resize(60, 45);
    QImage target(60, 45, QImage::Format_RGB32);
    const QColor sentinel(250, 0, 250);
    target.fill(sentinel);
    box.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(target.pixelColor(10, 10), QColor(10, 20, 30)) << "the last face stays where it was";
    for (const QPoint at : {QPoint(50, 10), QPoint(10, 40), QPoint(59, 44)})
        EXPECT_EQ(target.pixelColor(at), QColor(1, 2, 3)) << at.x() << "," << at.y();
}

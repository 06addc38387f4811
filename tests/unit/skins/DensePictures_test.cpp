#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "skins/ImageCache.h"
#include "skins/LayerAnimator.h"
#include "skins/MaskLoader.h"
#include "skins/SkinImages.h"
#include "skins/SkinInUse.h"

using namespace fixtures;

namespace {
bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class DensePicturesTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeFile(folder() + name, bytes)); }
};
}  // namespace

// "Mask@2x.bmp" counts only at exactly twice the mask's size; any other is ignored (the
// skin is then shown from its plain pictures), as is a missing one.
TEST_F(DensePicturesTest, DenseMaskOnlyAtTwiceTheMaskSize) {
    write("Mask.bmp", solidBmp(20, 16, {0, 0, 0}));
    Bitmap24 mask, dense;
    ASSERT_TRUE(loadMask(folder(), mask, QSize(100, 100)));
    EXPECT_FALSE(loadDenseMask(folder(), mask, dense, QSize(100, 100)));
    EXPECT_TRUE(dense.isEmpty());
    for (const auto& [size, usable] : {std::pair{QSize(40, 32), true}, {QSize(40, 40), false}, {QSize(20, 16), false},
                                       {QSize(60, 48), false}}) {
        write("mask@2X.bmp", solidBmp(size.width(), size.height(), {0, 0, 0}));
        EXPECT_EQ(loadDenseMask(folder(), mask, dense, QSize(100, 100)), usable) << size.width() << "x" << size.height();
        EXPECT_EQ(dense.isEmpty(), !usable);
    }
    write("mask@2X.bmp", QByteArray("BM broken"));
    EXPECT_FALSE(loadDenseMask(folder(), mask, dense, QSize(100, 100)));
}

// With the dense set wanted and the skin having it, each layer shows its "@2x" frame; a frame
// without one stands in from the plain set (doubled where the layer is read pixel for pixel),
// and going back shows the plain frames at the same frame numbers.
TEST_F(DensePicturesTest, LayersSwitchBetweenThePlainAndTheDenseSet) {
    write("mech_0000.bmp", solidBmp(10, 10, {10, 0, 0}));
    write("mech_0000@2x.bmp", solidBmp(20, 20, {20, 0, 0}));
    write("mech_0001.bmp", solidBmp(10, 10, {11, 0, 0}));  // no dense twin
    write("points_0000.bmp", solidBmp(10, 10, {0, 10, 0}));
    LayerAnimator layers;
    layers.setSkinFolder(folder());
    layers.setFaceSize(QSize(10, 10));
    layers.stepAll();
    ASSERT_TRUE(layers.frame(SkinLayer::mech) && layers.frame(SkinLayer::points));
    EXPECT_EQ(layers.pictureDensity(), 1);

    layers.setDensePicturesWanted(true);
    EXPECT_EQ(layers.pictureDensity(), 1) << "the skin has no dense set";
    layers.setDensePicturesAvailable(true);
    layers.setDensePicturesWanted(false);
    layers.setDensePicturesWanted(true);
    ASSERT_EQ(layers.pictureDensity(), 2);
    const Bitmap24* mech = layers.frame(SkinLayer::mech);
    EXPECT_EQ(mech->width(), 20);
    EXPECT_TRUE(same(rgbAt(*mech, 0, 0), {20, 0, 0}));
    EXPECT_EQ(layers.frameNumber(SkinLayer::mech), 0);
    const Bitmap24* points = layers.frame(SkinLayer::points);
    EXPECT_EQ(points->width(), 20) << "read pixel for pixel: doubled";
    EXPECT_TRUE(same(rgbAt(*points, 19, 19), {0, 10, 0}));

    layers.step(SkinLayer::mech);
    EXPECT_EQ(layers.frameNumber(SkinLayer::mech), 1);
    EXPECT_EQ(layers.frame(SkinLayer::mech)->width(), 10) << "stretched anyway: the plain frame as it is";
    EXPECT_TRUE(same(rgbAt(*layers.frame(SkinLayer::mech), 0, 0), {11, 0, 0}));

    layers.setDensePicturesWanted(false);
    EXPECT_EQ(layers.frameNumber(SkinLayer::mech), 1);
    EXPECT_TRUE(same(rgbAt(*layers.frame(SkinLayer::mech), 0, 0), {11, 0, 0}));
    EXPECT_EQ(layers.frame(SkinLayer::points)->width(), 10);
}

namespace {
struct SilentBell : ISoundPlayer {
    void play(const QString&) override {}
};
}  // namespace

// The dense mask is read when a face first asks for it, not with the skin: a face at one device
// pixel per mask pixel never needs it. A face that becomes dense after the switch, and a skin
// switched to while the face is dense, both show the dense set.
TEST_F(DensePicturesTest, TheDenseMaskIsReadWhenADenseFaceAsks) {
    write("Mask.bmp", solidBmp(40, 40, {0, 0, 0}));
    write("Mask@2x.bmp", solidBmp(80, 80, {0, 0, 0}));
    write("mech_0000.bmp", solidBmp(40, 40, {10, 0, 0}));
    write("mech_0000@2x.bmp", solidBmp(80, 80, {20, 0, 0}));
    LayerAnimator layers;
    SilentBell bell;
    SkinInUse skin(layers, bell);
    ClockOptions options;
    skin.switchTo(folder(), options);
    ASSERT_EQ(skin.mask().width(), 40);
    ASSERT_TRUE(layers.frame(SkinLayer::mech));
    EXPECT_EQ(layers.frame(SkinLayer::mech)->width(), 40);
    // Read at the question, as the file is then.
    write("Mask@2x.bmp", solidBmp(80, 80, {0, 0, 9}));
    ASSERT_EQ(skin.denseMask().width(), 80);
    EXPECT_TRUE(same(rgbAt(skin.denseMask(), 0, 0), {0, 0, 9}));
    layers.setDensePicturesWanted(true);
    EXPECT_EQ(layers.pictureDensity(), 2);
    EXPECT_EQ(layers.frame(SkinLayer::mech)->width(), 80);

    // Switched to while dense: the layers come from the dense set at once.
    write("mech_0000@2x.bmp", solidBmp(80, 80, {30, 0, 0}));
    skin.switchTo(folder(), options);
    EXPECT_EQ(layers.pictureDensity(), 2);
    EXPECT_TRUE(same(rgbAt(*layers.frame(SkinLayer::mech), 0, 0), {30, 0, 0}));

    // A skin without a usable dense mask has no dense set, whatever the face wants.
    write("Mask@2x.bmp", solidBmp(120, 120, {0, 0, 0}));
    skin.switchTo(folder(), options);
    EXPECT_TRUE(skin.denseMask().isEmpty());
    EXPECT_EQ(layers.pictureDensity(), 1);
    EXPECT_EQ(layers.frame(SkinLayer::mech)->width(), 40);
}

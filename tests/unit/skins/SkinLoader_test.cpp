#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "platform/ImageDecode.h"
#include "skins/ImageCache.h"
#include "skins/MaskLoader.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinImages.h"

using namespace fixtures;

namespace {

bool sameRgb(Rgb a, Rgb b, int tolerance = 0) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(ImageDecode, BmpOfEveryDepthAndCompression) {
    struct Case {
        int bpp;
        Compression compression;
        bool topDown;
    } cases[] = {
        {1, Compression::None, false},  {1, Compression::None, true},       {4, Compression::None, false},
        {4, Compression::Rle4, false},  {8, Compression::None, true},       {8, Compression::Rle8, false},
        {16, Compression::None, false}, {16, Compression::BitFields, true}, {24, Compression::None, false},
        {24, Compression::None, true},  {32, Compression::None, false},     {32, Compression::BitFields, true},
    };
    const int w = 5, h = 3;  // odd width: rows need padding
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, compression " << int(c.compression) << (c.topDown ? " top-down" : ""));
        Bitmap24 out;
        EXPECT_TRUE(ImageDecode::decodeBmp(makeBmp(w, h, c.bpp, c.compression, c.topDown), out));
        if (out.width() != w || out.height() != h) {
            ADD_FAILURE() << "size " << out.width() << " x " << out.height();
            continue;
        }
        const int colours = c.bpp == 1 ? 2 : 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                // Five-bit channels widen to 248 or 255 depending on the reader.
                EXPECT_TRUE(sameRgb(rgbAt(out, x, y), kPalette[patternIndex(x, y, colours)], c.bpp == 16 ? 7 : 0))
                    << x << "," << y;
    }
}

TEST(ImageDecode, JpegDecodesToBgrRows) {
    Bitmap24 out;
    ASSERT_TRUE(ImageDecode::decodeJpeg(solidJpeg(17, 9, {200, 40, 90}), out));
    EXPECT_EQ(out.width(), 17);
    EXPECT_EQ(out.height(), 9);
    EXPECT_TRUE(sameRgb(rgbAt(out, 16, 8), {200, 40, 90}, 6));
}

// Damaged files are refused as a whole, before anything is allocated for a lying header.
TEST(ImageDecode, DamagedOrOversizedFilesAreRefused) {
    const QByteArray bmp = makeBmp(40, 30, 24, Compression::None, false);
    const QByteArray rle = makeBmp(40, 30, 8, Compression::Rle8, false);
    const QByteArray jpg = solidJpeg(64, 64, {10, 20, 30});
    QByteArray hugeBmp = bmp;
    hugeBmp[18] = char(0xA0), hugeBmp[19] = char(0x86), hugeBmp[20] = char(0x01);  // 100000 wide
    QByteArray wideBmp = bmp;
    wideBmp[22] = char(0x00), wideBmp[23] = char(0x40);  // 16384 x 16384: too many pixels
    wideBmp[18] = char(0x00), wideBmp[19] = char(0x40);
    // The JPEG's frame header claims 60000 x 60000.
    QByteArray hugeJpg = jpg;
    const int sof = static_cast<int>(hugeJpg.indexOf("\xFF\xC0"));
    ASSERT_GT(sof, 0);
    hugeJpg[sof + 5] = char(0xEA), hugeJpg[sof + 6] = char(0x60), hugeJpg[sof + 7] = char(0xEA), hugeJpg[sof + 8] = char(0x60);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool jpeg;
    } cases[] = {
        {"empty bmp", QByteArray(), false},
        {"garbage bmp", QByteArray(500, 'x'), false},
        {"truncated bmp", bmp.left(bmp.size() - 10), false},
        {"truncated rle", rle.left(rle.size() / 2), false},
        {"header only", bmp.left(54), false},
        {"100000 wide bmp", hugeBmp, false},
        {"256 Mpixel bmp", wideBmp, false},
        {"empty jpeg", QByteArray(), true},
        {"garbage jpeg", QByteArray(500, 'x'), true},
        {"truncated jpeg", jpg.left(jpg.size() / 2), true},
        {"60000 square jpeg", hugeJpg, true},
        {"bmp as jpeg", bmp, true},
    };
    for (const Case& c : cases) {
        Bitmap24 out(3, 3);
        const bool ok = c.jpeg ? ImageDecode::decodeJpeg(c.bytes, out) : ImageDecode::decodeBmp(c.bytes, out);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(out.isEmpty()) << c.what;
    }
}

class SkinLoaderTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeFile(folder() + name, bytes)); }
    ImageCache cache;
    std::unique_ptr<Bitmap24> slot;
};

TEST_F(SkinLoaderTest, BmpPreferredOverJpegAndNamesMatchInAnyCase) {
    write("mech_0000.bmp", solidBmp(4, 4, {255, 0, 0}));
    write("mech_0000.jpg", solidJpeg(4, 4, {0, 0, 255}));
    write("GLASS_0000.JPG", solidJpeg(8, 8, {0, 0, 255}));
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    EXPECT_TRUE(sameRgb(rgbAt(*slot, 0, 0), {255, 0, 0}));
    ASSERT_TRUE(loadSkinImage(folder() + "glass_0000", slot, cache));
    EXPECT_TRUE(sameRgb(rgbAt(*slot, 7, 7), {0, 0, 255}, 6));
    // A bitmap that cannot be decoded counts as missing, so its JPEG twin is used.
    write("box_0000.bmp", QByteArray("BM garbage"));
    write("box_0000.jpg", solidJpeg(4, 4, {0, 255, 0}));
    ASSERT_TRUE(loadSkinImage(folder() + "box_0000", slot, cache));
    EXPECT_TRUE(sameRgb(rgbAt(*slot, 0, 0), {0, 255, 0}, 6));
}

TEST_F(SkinLoaderTest, CacheServesFramesAndMissesWithoutTheDisk) {
    write("mech_0000.bmp", solidBmp(4, 4, {255, 0, 0}));
    const auto before = skinLoaderStats();
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    EXPECT_FALSE(loadSkinImage(folder() + "mech_0001", slot, cache));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(skinLoaderStats().diskLookups - before.diskLookups, 2);

    // The slot holds a private copy: drawing on it leaves the cache alone.
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    slot->fill(0, 0, 0);
    // Files removed or added now are not seen: both answers come from the cache.
    QFile::remove(folder() + "mech_0000.bmp");
    write("mech_0001.bmp", solidBmp(4, 4, {0, 255, 0}));
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    EXPECT_TRUE(sameRgb(rgbAt(*slot, 0, 0), {255, 0, 0}));
    EXPECT_FALSE(loadSkinImage(folder() + "mech_0001", slot, cache));
    EXPECT_EQ(skinLoaderStats().diskLookups - before.diskLookups, 2);
    EXPECT_EQ(cache.size(), 2);

    // A skin switch empties the cache: the new file is seen.
    cache.clear();
    EXPECT_TRUE(loadSkinImage(folder() + "mech_0001", slot, cache));
}

TEST_F(SkinLoaderTest, KeysAreCaseSensitiveAndTheCacheStopsAtOneHundred) {
    write("mech_0000.bmp", solidBmp(2, 2, {255, 0, 0}));
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    ASSERT_TRUE(loadSkinImage(folder() + "MECH_0000", slot, cache));  // same file, second key
    EXPECT_EQ(cache.size(), 2);

    for (int i = 2; i < ImageCache::kCapacity; ++i) loadSkinImage(folder() + QString("none_%1").arg(i), slot, cache);
    ASSERT_EQ(cache.size(), 100);

    // The 101st name is read correctly, every time from the disk, and not cached.
    write("box_0000.bmp", solidBmp(2, 2, {0, 255, 0}));
    const auto before = skinLoaderStats().decodes;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(loadSkinImage(folder() + "box_0000", slot, cache));
        EXPECT_TRUE(sameRgb(rgbAt(*slot, 1, 1), {0, 255, 0}));
    }
    EXPECT_EQ(skinLoaderStats().decodes - before, 2);
    // A 101st missing name is not remembered: a file added later is seen.
    EXPECT_FALSE(loadSkinImage(folder() + "glass_0000", slot, cache));
    write("glass_0000.bmp", solidBmp(2, 2, {0, 0, 255}));
    EXPECT_TRUE(loadSkinImage(folder() + "glass_0000", slot, cache));
    EXPECT_EQ(cache.size(), 100);
}

TEST_F(SkinLoaderTest, UndecodableFramesAreRememberedAsMissing) {
    write("mech_0000.bmp", makeBmp(40, 30, 24, Compression::None, false).left(300));
    write("glass_0000.jpg", solidJpeg(32, 32, {1, 2, 3}).left(200));
    for (const char* name : {"mech_0000", "glass_0000"}) {
        EXPECT_FALSE(loadSkinImage(folder() + name, slot, cache)) << name;
        EXPECT_EQ(slot, nullptr);
        const ImageCache::Entry* e = cache.find(folder() + name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->image, nullptr);
    }
}

TEST_F(SkinLoaderTest, FaceIntervalLooksAtFrameOne) {
    EXPECT_EQ(faceIntervalFor(folder()), 1000);
    write("mech_0000.bmp", solidBmp(2, 2, {1, 1, 1}));
    write("glass_0000.jpg", solidJpeg(2, 2, {1, 1, 1}));
    EXPECT_EQ(faceIntervalFor(folder()), 1000);
    for (const char* name : {"points_0001.bmp", "GLASS_0001.JPG", "mech_0001.jpg", "Box_0001.Bmp"}) {
        write(name, QByteArray("x"));
        EXPECT_EQ(faceIntervalFor(folder()), 200) << name;
        QFile::remove(folder() + name);
    }
}

TEST_F(SkinLoaderTest, MaskInAnyCaseElseTheFallbackSize) {
    Bitmap24 mask;
    EXPECT_FALSE(loadMask(folder(), mask));
    EXPECT_EQ(mask.width(), 265);
    EXPECT_EQ(mask.height(), 265);
    write("MASK.BMP", makeBmp(40, 30, 1, Compression::None, false));
    EXPECT_TRUE(loadMask(folder(), mask));
    EXPECT_EQ(mask.width(), 40);
    EXPECT_EQ(mask.height(), 30);
    write("MASK.BMP", QByteArray("BM not a bitmap"));
    EXPECT_FALSE(loadMask(folder(), mask));
    EXPECT_EQ(mask.width(), 265);
}

TEST_F(SkinLoaderTest, IconThatCannotBeReadGivesNoPicture) {
    write("Icon.ico", QByteArray(64, '\0'));
    EXPECT_TRUE(ImageDecode::loadIcon(folder() + "Icon.ico").isNull());
    EXPECT_TRUE(ImageDecode::loadIcon(folder() + "none.ico").isNull());
}

}  // namespace

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

#include "SkinFixtures.h"
#include "platform/ImageDecode.h"
#include "skins/ImageCache.h"
#include "skins/MaskLoader.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinImages.h"
#include "skins/SkinMenu.h"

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

// A bitmap header claiming width x height at 24 bits, the pixels left as a hole in the file.
bool writeSparseBmp(const QString& path, int width, int height) {
    QByteArray head = makeBmp(1, 1, 24, Compression::None, false).left(54);
    const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) head[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(18, quint32(width));
    put32(22, quint32(height));
    put32(34, quint32(stride * height));
    return writeFile(path, head) && QFile::resize(path, 54 + stride * height);
}

// A mask too small to see or larger than the screen gives the usable fallback face; the
// size is taken from the header, so a huge one is never read.
TEST_F(SkinLoaderTest, MasksOfNoSaneSizeGiveTheFallbackFace) {
    const QSize screen(800, 600);
    const struct {
        int width, height;
        bool usable;
    } cases[] = {{1, 1, false}, {15, 40, false}, {40, 15, false}, {16, 16, true},
                 {800, 600, true}, {801, 100, false}, {100, 601, false}};
    for (const auto& c : cases) {
        write("Mask.bmp", makeBmp(c.width, c.height, 1, Compression::None, false));
        Bitmap24 mask;
        EXPECT_EQ(loadMask(folder(), mask, screen), c.usable) << c.width << " x " << c.height;
        EXPECT_EQ(mask.width(), c.usable ? c.width : 265) << c.width << " x " << c.height;
        EXPECT_EQ(mask.height(), c.usable ? c.height : 265) << c.width << " x " << c.height;
    }
    ASSERT_TRUE(writeSparseBmp(folder() + "Mask.bmp", 16384, 2048));
    EXPECT_EQ(ImageDecode::bmpFileSize(folder() + "Mask.bmp"), QSize(16384, 2048));
    Bitmap24 mask;
    EXPECT_FALSE(loadMask(folder(), mask, screen));
    EXPECT_EQ(mask.width(), 265);
}

// A FIFO would block a reader for good, a link to a device never end: every skin file must be
// a regular file, and anything else counts as missing at once.
TEST_F(SkinLoaderTest, SkinFilesThatAreNoRegularFilesCountAsMissingAtOnce) {
    for (const char* name : {"Mask.bmp", "mech_0000.bmp", "glass_0000.jpg", "Icon.ico", "Defs.ini"})
        ASSERT_EQ(mkfifo(QFile::encodeName(folder() + name).constData(), 0644), 0) << name;
    for (const char* name : {"box_0000.bmp", "points_0000.jpg"}) ASSERT_TRUE(QFile::link("/dev/zero", folder() + name));
    QElapsedTimer clock;
    clock.start();
    Bitmap24 mask;
    EXPECT_FALSE(loadMask(folder(), mask));
    EXPECT_EQ(mask.width(), 265);
    Bitmap24 frame;
    for (const char* name : {"mech_0000", "glass_0000", "box_0000", "points_0000"})
        EXPECT_FALSE(loadSkinFrameFile(folder() + name, frame)) << name;
    EXPECT_TRUE(ImageDecode::loadIcon(folder() + "Icon.ico").isNull());
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(SkinFolders, AFolderNameThatIsNotUtf8IsListedAndItsSkinFound) {
    QTemporaryDir dir;
    const QByteArray skins = QFile::encodeName(dir.path()) + "/Skins/";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/Skins/Plain"));
    ASSERT_EQ(mkdir((skins + "Sk\xE9n").constData(), 0755), 0);
    ASSERT_EQ(mkdir((skins + "NoMask\xFF").constData(), 0755), 0);
    ASSERT_TRUE(writeFile(dir.path() + "/Skins/Plain/Mask.bmp", makeBmp(20, 20, 1, Compression::None, false)));
    QFile mask;
    const int fd = open((skins + "Sk\xE9n/Mask.bmp").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(mask.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    mask.write(makeBmp(30, 20, 1, Compression::None, false));
    mask.close();

    const QString name = folderNameFromBytes("Sk\xE9n");
    EXPECT_EQ(name, QString::fromUtf8("Sk\xC3\xA9n"));
    const QStringList roots{dir.path() + "/Skins/"};
    const QList<SkinFolderEntry> found = listSkinFolders(roots);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, QString("Plain"));
    EXPECT_EQ(found[1].name, name);
    EXPECT_EQ(installedSkinFolder(roots, name), found[1].folder);
    Bitmap24 loaded;
    ASSERT_TRUE(loadMask(found[1].folder, loaded, QSize(800, 600)));
    EXPECT_EQ(loaded.width(), 30);
    EXPECT_EQ(installedSkinFolder(roots, "Plain"), dir.path() + "/Skins/Plain/");
    EXPECT_EQ(installedSkinFolder(roots, "Gone"), QString());
}

}  // namespace

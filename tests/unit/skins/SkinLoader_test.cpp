#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QBuffer>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

#include "SkinFixtures.h"
#include "platform/ImageDecode.h"
#include "skins/ImageCache.h"
#include "skins/MaskLoader.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinImages.h"
#include "skins/SkinCatalog.h"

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

// A frame much larger than the face is decoded at the smallest of libjpeg's scales that
// still covers the face; only the size that matters comes out.
TEST(ImageDecode, LargeJpegIsDecodedAtTheSmallestScaleThatCoversTheFace) {
    for (bool progressive : {false, true}) {
        const QByteArray picture = halvesJpeg(1600, 1200, progressive);
        const struct {
            QSize atLeast, decoded;
        } cases[] = {
            {QSize(), {1600, 1200}},            // no size asked: full size
            {QSize(265, 265), {400, 300}},      // 1/8 (200 x 150) would not cover it
            {QSize(100, 150), {200, 150}},      // 1/8 just covers it
            {QSize(201, 100), {400, 300}},      // one column too many for 1/8
            {QSize(1600, 1200), {1600, 1200}},  // the picture's own size
            {QSize(2000, 100), {1600, 1200}},   // larger than the picture: full size
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive " : "baseline ") << c.atLeast.width()
                                            << " x " << c.atLeast.height());
            Bitmap24 out;
            ASSERT_TRUE(ImageDecode::decodeJpeg(picture, out, c.atLeast));
            EXPECT_EQ(QSize(out.width(), out.height()), c.decoded);
            EXPECT_TRUE(sameRgb(rgbAt(out, out.width() / 4, out.height() / 2), {255, 0, 0}, 8));
            EXPECT_TRUE(sameRgb(rgbAt(out, 3 * out.width() / 4, out.height() / 2), {0, 0, 255}, 8));
        }
    }
}

// Beyond the pixel cap at full size, a picture is still shown scaled; one too large even at
// 1/8 is refused, and the refusal is logged.
TEST(ImageDecode, OnlyWhatCannotFitEvenScaledIsRefused) {
    const QByteArray huge = halvesJpeg(8192, 4100);  // 33.6 million pixels
    Bitmap24 out;
    EXPECT_FALSE(ImageDecode::decodeJpeg(huge, out));
    ASSERT_TRUE(ImageDecode::decodeJpeg(huge, out, QSize(265, 265)));
    EXPECT_EQ(QSize(out.width(), out.height()), QSize(1024, 513));
    EXPECT_TRUE(sameRgb(rgbAt(out, 100, 256), {255, 0, 0}, 8));

    // A header claiming 60000 x 60000: 7500 x 7500 even at 1/8.
    QByteArray claimed = solidJpeg(64, 64, {10, 20, 30});
    const int sof = static_cast<int>(claimed.indexOf("\xFF\xC0"));
    ASSERT_GT(sof, 0);
    claimed[sof + 5] = char(0xEA), claimed[sof + 6] = char(0x60), claimed[sof + 7] = char(0xEA), claimed[sof + 8] = char(0x60);
    QTemporaryDir dir;
    const QString path = dir.filePath("mech_0000.jpg");
    ASSERT_TRUE(writeFile(path, claimed));
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.skins.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String("orvanta.skins")) logged << text;
    });
    const bool loaded = ImageDecode::loadJpegFile(path, out, QSize(265, 265));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(out.isEmpty());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(path) && logged[0].contains("60000 x 60000")) << logged[0].toStdString();
}

// A frame file is decoded while it is read, in pieces: the same picture as from memory, and
// a cut-off or damaged file is refused as from memory.
TEST(ImageDecode, AJpegFileReadInPiecesIsTheSameAsFromMemory) {
    QImage grain(600, 500, QImage::Format_RGB888);
    QRandomGenerator random(17);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x) grain.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray grainy;
    QBuffer buffer(&grainy);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(grain.save(&buffer, "JPG", 95));
    ASSERT_GT(grainy.size(), 4 * 64 * 1024) << "several pieces";
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"grainy", grainy, true},
        {"progressive", halvesJpeg(1600, 1200, true), true},
        {"cut off", grainy.left(grainy.size() / 2), false},
        {"cut off in the header", grainy.left(300), false},
        {"empty", QByteArray(), false},
        {"garbage", QByteArray(200000, 'x'), false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what) + ".jpg");
        ASSERT_TRUE(writeFile(path, c.bytes));
        for (const QSize atLeast : {QSize(), QSize(265, 265)}) {
            Bitmap24 fromFile(3, 3), fromMemory;
            EXPECT_EQ(ImageDecode::loadJpegFile(path, fromFile, atLeast), c.decodes) << c.what;
            EXPECT_EQ(ImageDecode::decodeJpeg(c.bytes, fromMemory, atLeast), c.decodes) << c.what;
            EXPECT_TRUE(fromFile == fromMemory) << c.what;
        }
    }
}

// Only what the face uses of a picture is decoded, and it is what the whole picture has
// there: the top-left crop pixel for pixel, or every n-th pixel of every n-th row at the
// smallest size that still covers the face. The same from memory and from a file (whose
// unused rows are passed over without reading them).
TEST(ImageDecode, BmpIsDecodedOnlyAsFarAsTheFaceUsesIt) {
    const struct {
        int bpp;
        Compression compression;
        bool topDown;
    } cases[] = {
        {1, Compression::None, false},  {4, Compression::None, true},       {4, Compression::Rle4, false},
        {8, Compression::None, false},  {8, Compression::Rle8, false},      {16, Compression::None, true},
        {16, Compression::BitFields, false}, {24, Compression::None, false}, {24, Compression::None, true},
        {32, Compression::None, false}, {32, Compression::BitFields, true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, compression " << int(c.compression)
                                        << (c.topDown ? " top-down" : ""));
        const QByteArray bytes = makeBmp(37, 23, c.bpp, c.compression, c.topDown);
        const QString path = dir.filePath(QStringLiteral("p%1-%2-%3.bmp").arg(c.bpp).arg(int(c.compression)).arg(c.topDown));
        ASSERT_TRUE(writeFile(path, bytes));
        Bitmap24 whole;
        ASSERT_TRUE(ImageDecode::decodeBmp(bytes, whole));
        const struct {
            QSize atLeast, crop, size;
            int step;
        } reductions[] = {
            {QSize(), QSize(10, 7), QSize(10, 7), 1},
            {QSize(9, 5), QSize(), QSize(10, 6), 4},  // a step of 5 would leave 8 columns
            {QSize(), QSize(100, 100), QSize(37, 23), 1},
        };
        for (const auto& r : reductions) {
            Bitmap24 fromMemory, fromFile;
            ASSERT_TRUE(ImageDecode::decodeBmp(bytes, fromMemory, r.atLeast, r.crop));
            ASSERT_TRUE(ImageDecode::loadBmpFile(path, fromFile, r.atLeast, r.crop));
            EXPECT_TRUE(fromFile == fromMemory);
            ASSERT_EQ(QSize(fromMemory.width(), fromMemory.height()), r.size);
            for (int y = 0; y < r.size.height(); ++y)
                for (int x = 0; x < r.size.width(); ++x)
                    ASSERT_TRUE(sameRgb(rgbAt(fromMemory, x, y), rgbAt(whole, x * r.step, y * r.step))) << x << "," << y;
        }
    }
    // A bottom-up picture's unused rows come first in the file: cut off there, it still
    // gives its top rows, and cut off within them, nothing.
    const QByteArray bottomUp = makeBmp(37, 23, 24, Compression::None, false);
    const int stride = (37 * 3 + 3) & ~3;
    Bitmap24 top;
    EXPECT_FALSE(ImageDecode::decodeBmp(bottomUp.left(bottomUp.size() - stride), top, QSize(), QSize(37, 3)));
    const QByteArray topDown = makeBmp(37, 23, 24, Compression::None, true);
    EXPECT_TRUE(ImageDecode::decodeBmp(topDown.left(topDown.size() - 10 * stride), top, QSize(), QSize(37, 3)));
    EXPECT_FALSE(ImageDecode::decodeBmp(topDown.left(topDown.size() - 10 * stride), top));
}

// An RLE bitmap of the fixtures' four colours, with the stream as written: its header may
// claim any size.
QByteArray rleBmp(int width, int height, bool fourBit, const QByteArray& stream) {
    QByteArray palette;
    for (const Rgb& c : kPalette) palette.append(char(c.b)).append(char(c.g)).append(char(c.r)).append('\0');
    const int offset = 14 + 40 + static_cast<int>(palette.size());
    QByteArray b("BM");
    const auto put = [&](qint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    put(offset + stream.size(), 4), put(0, 4), put(offset, 4);
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(fourBit ? 4 : 8, 2), put(fourBit ? 2 : 1, 4);
    put(stream.size(), 4), put(2835, 4), put(2835, 4), put(4, 4), put(0, 4);
    return b + palette + stream;
}

// Every code of an RLE stream lands where it says, rows bottom-up: runs (clipped at the
// right edge), absolute runs with their padding, a delta over a whole row, an early end of
// line; what the stream never sets takes the first palette colour. A stream without its
// end-of-bitmap code, or cut inside a code, is refused.
TEST(ImageDecode, RleCodesLandWhereTheySay) {
    const QByteArray rle8 = QByteArray::fromHex("0301" "0003020300" "00" "0000" "00020201" "0203" "0000" "0a02" "0001");
    const int expected8[4][6] = {{2, 2, 2, 2, 2, 2}, {0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 0}};
    Bitmap24 out;
    ASSERT_TRUE(ImageDecode::decodeBmp(rleBmp(6, 4, false, rle8), out));
    ASSERT_EQ(QSize(out.width(), out.height()), QSize(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_TRUE(sameRgb(rgbAt(out, x, y), kPalette[expected8[y][x]])) << x << "," << y;

    // Four bits: a run alternates two indices, an absolute run of five takes three bytes and a pad.
    const QByteArray rle4 = QByteArray::fromHex("0005" "123010" "00" "0000" "0513" "0001");
    const int expected4[2][5] = {{1, 3, 1, 3, 1}, {1, 2, 3, 0, 1}};
    ASSERT_TRUE(ImageDecode::decodeBmp(rleBmp(5, 2, true, rle4), out));
    ASSERT_EQ(QSize(out.width(), out.height()), QSize(5, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_TRUE(sameRgb(rgbAt(out, x, y), kPalette[expected4[y][x]])) << x << "," << y;

    for (const QByteArray& broken : {rle8.left(rle8.size() - 2), rle8.left(5), QByteArray::fromHex("0004" "0102")}) {
        Bitmap24 none(3, 3);
        EXPECT_FALSE(ImageDecode::decodeBmp(rleBmp(6, 4, false, broken), none)) << broken.toHex().constData();
        EXPECT_TRUE(none.isEmpty());
    }
}

// A frame of 1 kB whose header claims 16384 x 2048 is decoded at the size the face draws,
// from memory and from a file, as the whole picture would have it there.
TEST(ImageDecode, AnRleHeadersClaimCostsOnlyWhatTheFaceDraws) {
    // A delta to the row 1984 from the top, a run of three there, the end.
    const QByteArray claim = rleBmp(16384, 2048, false, QByteArray::fromHex("0002003f" "0303" "0001"));
    QTemporaryDir dir;
    const QString path = dir.filePath("glass_0000.bmp");
    ASSERT_TRUE(writeFile(path, claim));
    Bitmap24 fromMemory, fromFile;
    ASSERT_TRUE(ImageDecode::decodeBmp(claim, fromMemory, QSize(), QSize(200, 200)));
    ASSERT_TRUE(ImageDecode::loadBmpFile(path, fromFile, QSize(), QSize(200, 200)));
    ASSERT_EQ(QSize(fromMemory.width(), fromMemory.height()), QSize(200, 200));
    EXPECT_TRUE(fromFile == fromMemory);
    // Its only run lies far below the face.
    for (const QPoint at : {QPoint(0, 0), QPoint(199, 199), QPoint(0, 199)})
        EXPECT_TRUE(sameRgb(rgbAt(fromMemory, at.x(), at.y()), kPalette[0])) << at.x() << "," << at.y();
    // Stretched, it is read at the smallest size that covers the face: every 64th pixel.
    ASSERT_TRUE(ImageDecode::decodeBmp(claim, fromMemory, QSize(256, 32)));
    EXPECT_EQ(QSize(fromMemory.width(), fromMemory.height()), QSize(256, 32));
    EXPECT_TRUE(sameRgb(rgbAt(fromMemory, 0, 31), kPalette[3]));
    EXPECT_TRUE(sameRgb(rgbAt(fromMemory, 1, 31), kPalette[0]));
    EXPECT_TRUE(sameRgb(rgbAt(fromMemory, 0, 30), kPalette[0]));
}

TEST(ImageDecode, JpegIsCroppedToWhatTheFaceUses) {
    // Left half one colour, right half another: a crop across the middle keeps both.
    for (const bool progressive : {false, true}) {
        const QByteArray picture = halvesJpeg(1600, 1200, progressive);
        Bitmap24 whole, cropped;
        ASSERT_TRUE(ImageDecode::decodeJpeg(picture, whole));
        ASSERT_TRUE(ImageDecode::decodeJpeg(picture, cropped, QSize(), QSize(1000, 40)));
        ASSERT_EQ(QSize(cropped.width(), cropped.height()), QSize(1000, 40));
        for (const QPoint at : {QPoint(0, 0), QPoint(790, 39), QPoint(810, 20), QPoint(999, 39)})
            EXPECT_TRUE(sameRgb(rgbAt(cropped, at.x(), at.y()), rgbAt(whole, at.x(), at.y()))) << at.x() << "," << at.y();
        EXPECT_FALSE(sameRgb(rgbAt(cropped, 0, 0), rgbAt(cropped, 999, 0), 60));
    }
}

class SkinLoaderTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeFile(folder() + name, bytes)); }
    ImageCache cache;
    SkinFrame slot;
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

    // The slot shows the cached frame itself: a large frame is held once.
    ASSERT_TRUE(loadSkinImage(folder() + "mech_0000", slot, cache));
    EXPECT_EQ(slot, cache.find(folder() + "mech_0000")->image);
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

// The mech frame is stretched over the face, so it is decoded no larger than the face needs;
// the other layers are read pixel for pixel at the face's coordinates: only their top-left
// part of the face's size is decoded, pixel for pixel as the whole picture has it.
// The cache and the slot share the one decoded copy.
TEST_F(SkinLoaderTest, OnlyTheStretchedLayerIsDecodedScaled) {
    write("mech_0000.jpg", halvesJpeg(1600, 1200));
    write("glass_0000.jpg", halvesJpeg(1600, 1200));
    const QSize face(265, 265);
    int mechCounter = -1, glassCounter = -1;
    SkinFrame glass;
    stepLayer(SkinLayer::mech, folder(), cache, mechCounter, slot, face);
    stepLayer(SkinLayer::glass, folder(), cache, glassCounter, glass, face);
    ASSERT_TRUE(slot && glass);
    EXPECT_EQ(QSize(slot->width(), slot->height()), QSize(400, 300));
    EXPECT_EQ(QSize(glass->width(), glass->height()), face);
    Bitmap24 whole;
    ASSERT_TRUE(ImageDecode::decodeJpeg(halvesJpeg(1600, 1200), whole));
    for (const QPoint at : {QPoint(0, 0), QPoint(264, 0), QPoint(0, 264), QPoint(264, 264), QPoint(131, 77)})
        EXPECT_TRUE(sameRgb(rgbAt(*glass, at.x(), at.y()), rgbAt(whole, at.x(), at.y()))) << at.x() << "," << at.y();
    EXPECT_EQ(slot.use_count(), 2) << "one copy, in the slot and in the cache";
    // The next step of a still layer shows the same frame again, not a copy of it.
    const Bitmap24* shown = slot.get();
    stepLayer(SkinLayer::mech, folder(), cache, mechCounter, slot, face);
    EXPECT_EQ(slot.get(), shown);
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

// A layer with more frames than the cache holds steps through the frames it keeps: after the
// first frame refused, no step decodes again. One that cannot keep even its first frame stays
// on it. A new skin folder may step through all its frames again.
TEST_F(SkinLoaderTest, ALayerLongerThanTheCacheStepsThroughTheFramesKept) {
    for (int n = 0; n < 6; ++n) write(QString("glass_%1.bmp").arg(n, 4, 10, QChar('0')), solidBmp(2, 2, {255, 0, 0}));
    for (int i = 0; i < ImageCache::kCapacity - 3; ++i) cache.add(QString("other_%1").arg(i), nullptr);
    int counter = -1, kept = kAllFrames;
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        stepLayer(SkinLayer::glass, folder(), cache, counter, slot, QSize(2, 2), 1, &kept);
        shown.push_back(counter);
    }
    // Frames 0 to 2 are kept; frame 3 was decoded once, shown, and ends the sequence.
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    const auto decodes = skinLoaderStats().decodes;
    shown.clear();
    for (int i = 0; i < 7; ++i) {
        stepLayer(SkinLayer::glass, folder(), cache, counter, slot, QSize(2, 2), 1, &kept);
        ASSERT_TRUE(slot);
        shown.push_back(counter);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(skinLoaderStats().decodes, decodes);

    // A full cache: the first frame is shown and the layer stays on it.
    int pointsCounter = -1, pointsKept = kAllFrames;
    SkinFrame points;
    for (int n = 0; n < 3; ++n) write(QString("points_%1.bmp").arg(n, 4, 10, QChar('0')), solidBmp(2, 2, {0, 0, 255}));
    stepLayer(SkinLayer::points, folder(), cache, pointsCounter, points, QSize(2, 2), 1, &pointsKept);
    ASSERT_TRUE(points);
    EXPECT_EQ(pointsKept, 0);
    const auto still = skinLoaderStats().decodes;
    for (int i = 0; i < 5; ++i) stepLayer(SkinLayer::points, folder(), cache, pointsCounter, points, QSize(2, 2), 1, &pointsKept);
    EXPECT_EQ(pointsCounter, 0);
    EXPECT_EQ(skinLoaderStats().decodes, still);
    EXPECT_TRUE(sameRgb(rgbAt(*points, 1, 1), {0, 0, 255}));
}

// Past its budget in bytes the cache keeps no more frames (they are decoded when shown);
// a missing frame costs nothing, and a skin switch gives the budget back.
TEST(ImageCache, FramesPastTheBudgetAreNotKept) {
    ImageCache cache;
    const int side = 2600;  // 20 MB a frame: three fit into 64 MB, the fourth does not
    const auto frame = [&] { return std::make_shared<const Bitmap24>(side, side); };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache.add(QString("f%1").arg(i), frame())) << i;
    const qint64 three = cache.bytes();
    EXPECT_GE(three, 3LL * side * side * 3);
    EXPECT_FALSE(cache.add("f3", frame()));
    EXPECT_EQ(cache.find("f3"), nullptr);
    EXPECT_EQ(cache.bytes(), three);
    EXPECT_TRUE(cache.add("missing", nullptr));
    EXPECT_TRUE(cache.add("small", std::make_shared<const Bitmap24>(20, 20)));
    EXPECT_LE(cache.bytes(), ImageCache::kBudgetBytes);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0);
    EXPECT_TRUE(cache.add("f3", frame()));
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

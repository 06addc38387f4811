// The fixture writers live here (a *_test.cpp file so that the test folder builds them).
#include "SkinFixtures.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace fixtures {
namespace {
// Writes the low byte first, the order BMP fields need, whatever the byte order of the host.
// 0x1234 becomes 34 12.
void put16(QByteArray& a, int v) {
    a.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
// Takes 64 bits so that Qt's sizes pass without a cast, but writes only the low 32. A negative
// value comes out in two's complement: -2 is FE FF FF FF, which makeBmp() needs for its top-down
// height.
void put32(QByteArray& a, int64_t v) {
    for (int i = 0; i < 4; ++i) a.append(char((v >> (8 * i)) & 0xFF));
}

// The run-length forms return early with their own end mark and no padding. Every other form
// gathers bytes in `bits`, which is then filled up to a multiple of four. `bpp` is not looked at
// in the run-length branches, so the caller must pass one that matches `c`.
QByteArray packRow(int width, int y, int bpp, Compression c, int colours) {
    QByteArray row;
    const auto idx = [&](int x) { return patternIndex(x, y, colours); };
    if (c == Compression::Rle8) {
        for (int x = 0; x < width;) {  // runs of equal pixels
            // The count is stored in one byte, hence the limit of 255. With two or four colours
            // neighbouring pixels always differ, so runs are one pixel long: width 3 in row 0
            // gives 01 00 01 01 01 02, then the end of line.
            int n = 1;
            while (x + n < width && idx(x + n) == idx(x) && n < 255) ++n;
            row.append(char(n)).append(char(idx(x)));
            x += n;
        }
        return row.append('\0').append('\0');  // end of line
    }
    if (c == Compression::Rle4) {
        // A run of one pixel takes its index from the high half of the byte, so index 2 is written
        // as 01 20.
        for (int x = 0; x < width; ++x) row.append(char(1)).append(char(idx(x) << 4));
        return row.append('\0').append('\0');
    }
    std::vector<uint8_t> bits;
    switch (bpp) {
        case 1:
        case 4:
        case 8: {
            uint32_t acc = 0;
            int used = 0;
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel ends up in the highest bits: indices 1 and 2 at 4 bits give
                // 0x12. As 1, 4 and 8 all divide 8, `used` meets 8 exactly.
                acc = (acc << bpp) | static_cast<uint32_t>(idx(x));
                used += bpp;
                if (used == 8) {
                    bits.push_back(static_cast<uint8_t>(acc));
                    acc = 0;
                    used = 0;
                }
            }
            // A last byte that is not full is shifted up so that its pixels still start at the
            // high end: width 3 at 4 bits in row 0 gives 01 20.
            if (used) bits.push_back(static_cast<uint8_t>(acc << (8 - used)));
            break;
        }
        case 16:
            for (int x = 0; x < width; ++x) {
                // Pure green becomes 63 << 5 = 0x07E0 with bit fields and 31 << 5 = 0x03E0
                // without. The first layout must agree with the masks that makeBmp() writes.
                const Rgb p = kPalette[idx(x)];
                // 5-6-5 with bit fields, else 5-5-5.
                const int v = c == Compression::BitFields
                                  ? ((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3)
                                  : ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3);
                bits.push_back(static_cast<uint8_t>(v));
                bits.push_back(static_cast<uint8_t>(v >> 8));
            }
            break;
        case 24:
        case 32:
            for (int x = 0; x < width; ++x) {
                const Rgb p = kPalette[idx(x)];
                bits.push_back(p.b);
                bits.push_back(p.g);
                bits.push_back(p.r);
                if (bpp == 32) bits.push_back(0);
            }
            break;
    }
    while (bits.size() % 4) bits.push_back(0);
    // The bytes are copied here, since `bits` ends with the function. Three pixels at 24 bits take
    // 9 bytes and leave as 12.
    return QByteArray(reinterpret_cast<const char*>(bits.data()), static_cast<qsizetype>(bits.size()));
}
}  // namespace

// Pixels, masks and palette are built before the headers, because the headers store their sizes.
QByteArray makeBmp(int width, int height, int bpp, Compression c, bool topDown) {
    // An index must fit in one bit at 1 bpp, so the pattern has only two colours there.
    const int colours = bpp == 1 ? 2 : 4;
    QByteArray pixels;
    // Row 0 of the pattern is the top of the picture; in bottom-up order it is therefore packed
    // last.
    for (int i = 0; i < height; ++i) pixels += packRow(width, topDown ? i : height - 1 - i, bpp, c, colours);
    // The end-of-bitmap mark follows the end-of-line mark of the last row.
    if (c == Compression::Rle8 || c == Compression::Rle4) pixels.append('\0').append('\x01');

    QByteArray extra;  // colour masks, then the palette
    if (c == Compression::BitFields) {
        if (bpp == 16) {
            put32(extra, 0xF800);
            put32(extra, 0x07E0);
            put32(extra, 0x001F);
        } else {
            put32(extra, 0xFF0000);
            put32(extra, 0x00FF00);
            put32(extra, 0x0000FF);
        }
    }
    // All 2^bpp entries are written by repeating the four colours, so an 8-bit file has 256
    // entries of 4 bytes.
    const int paletteSize = bpp <= 8 ? (1 << bpp) : 0;
    for (int i = 0; i < paletteSize; ++i) {
        const Rgb p = kPalette[i % 4];
        extra.append(char(p.b)).append(char(p.g)).append(char(p.r)).append('\0');
    }
    // File header, info header, then masks or palette: 54 for a plain 24-bit file, 54 + 1024 =
    // 1078 for an 8-bit one.
    const int offset = 14 + 40 + static_cast<int>(extra.size());
    QByteArray out("BM");
    put32(out, offset + pixels.size());
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    put32(out, topDown ? -height : height);
    put16(out, 1);
    put16(out, bpp);
    put32(out, static_cast<int>(c));
    put32(out, pixels.size());
    put32(out, 2835);
    put32(out, 2835);
    put32(out, paletteSize);
    put32(out, 0);
    return out + extra + pixels;
}

QByteArray solidBmp(int width, int height, Rgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(colour.r, colour.g, colour.b));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// JPEG stays lossy even at quality 100, so a decoded pixel may differ slightly from `colour`.
QByteArray solidJpeg(int width, int height, Rgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(colour.r, colour.g, colour.b));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

QByteArray halvesJpeg(int width, int height, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&cinfo, &data, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // change the defaults and must come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // The vector starts at zero, so green needs no writing. For an odd width the middle column is
    // blue: of 5 pixels, 2 are red.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = x < width / 2 ? 255 : 0;
        row[3 * x + 2] = x < width / 2 ? 0 : 255;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        // Each call advances next_scanline, which ends the loop; the same row serves every line.
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Only after finishing are `data` and `size` final. Destroying the compressor does not release
    // that buffer, so it is copied and then freed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::free(data);
    return bytes;
}

}  // namespace fixtures

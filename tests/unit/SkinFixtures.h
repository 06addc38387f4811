#pragma once
#include "TestSupport.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

#include "platform/Bitmap24.h"

// Small skin files written by the tests themselves.
namespace fixtures {

struct Rgb {
    uint8_t r, g, b;
};
// The colours the palette fixtures use; every channel 0 or 255 so that 16-bit forms are exact.
inline constexpr Rgb kPalette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// The fixture's pattern: palette index of pixel (x, y).
inline int patternIndex(int x, int y, int colours) { return (x + 2 * y) % colours; }

enum class Compression { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// A BMP of `bpp` bits in the given compression showing the pattern; rows bottom-up
// unless `topDown`.
QByteArray makeBmp(int width, int height, int bpp, Compression compression, bool topDown);

// A one-colour 24-bit BMP; the colour tells frames apart.
QByteArray solidBmp(int width, int height, Rgb colour);
QByteArray solidJpeg(int width, int height, Rgb colour);
// A JPEG of any size, red in its left half and blue in its right half, written row by row
// so that a picture of many megapixels costs the test no more memory than one row.
QByteArray halvesJpeg(int width, int height, bool progressive = false);

inline Rgb rgbAt(const Bitmap24& b, int x, int y) {
    const uint8_t* p = b.row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

}  // namespace fixtures

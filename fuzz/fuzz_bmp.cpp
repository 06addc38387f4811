// Bitmap files from anywhere: the decoder must refuse what it cannot read, never crash. What it
// decodes for a face (a crop, or every n-th pixel) is what the whole picture has there, RLE
// streams included, and never larger than the face asked for.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ImageDecode.h"

namespace {

void checkReduced(const QByteArray& bytes, const Bitmap24& whole, QSize atLeast, QSize crop) {
    Bitmap24 part;
    const bool ok = ImageDecode::decodeBmp(bytes, part, atLeast, crop);
    if (ok == part.isEmpty()) __builtin_trap();
    if (!ok) return;
    if (!crop.isEmpty() && (part.width() > crop.width() || part.height() > crop.height())) __builtin_trap();
    // A picture decoded whole is decoded in part too, with the same pixels.
    if (whole.isEmpty()) return;
    // The largest step at which the picture still covers `atLeast`.
    int step = 1;
    const auto covers = [&](int n) {
        return (whole.width() + n - 1) / n >= atLeast.width() && (whole.height() + n - 1) / n >= atLeast.height();
    };
    if (!atLeast.isEmpty())
        while (step < std::max(whole.width(), whole.height()) && covers(step + 1)) ++step;
    if (!atLeast.isEmpty() && (part.width() < std::min(atLeast.width(), whole.width()) ||
                               part.height() < std::min(atLeast.height(), whole.height())))
        __builtin_trap();
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const int wx = x * step, wy = y * step;
            if (wx >= whole.width() || wy >= whole.height() ||
                std::memcmp(part.row(y) + 3 * x, whole.row(wy) + 3 * wx, 3) != 0)
                __builtin_trap();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // At most the top-left 1024 x 1024: a header may claim 32 M pixels, which would cost each
    // run a second here without reaching any other code.
    const QSize top(1024, 1024);
    Bitmap24 whole;
    const bool ok = ImageDecode::decodeBmp(bytes, whole, QSize(), top);
    // A success always gives an image within the caps; a failure gives none.
    if (ok != !whole.isEmpty() || (ok && (whole.width() > top.width() || whole.height() > top.height())))
        __builtin_trap();
    // The sizes a face asks for, from the input's length so that every seed keeps its meaning.
    const QSize crop(1 + static_cast<int>(size % 37), 1 + static_cast<int>(size % 23));
    checkReduced(bytes, whole, QSize(), crop);
    // A step is taken over the whole picture: compared only with a picture decoded whole.
    const bool isWhole = whole.width() < top.width() && whole.height() < top.height();
    checkReduced(bytes, isWhole ? whole : Bitmap24(), crop, QSize());
    return 0;
}

// Bitmap files from anywhere: the decoder must refuse what it cannot read, never crash.
#include <cstdint>

#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap24 out;
    const bool ok = ImageDecode::decodeBmp(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), out);
    // A success always gives a whole image within the caps; a failure gives none.
    if (ok != !out.isEmpty() || (ok && !ImageDecode::sizeAllowed(out.width(), out.height()))) __builtin_trap();
    return 0;
}

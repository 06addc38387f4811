#include "platform/ImageDecode.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/FileIo.h"
#include "platform/Logging.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace ImageDecode {

bool sizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

namespace {

quint32 le32(const uchar* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<quint32>(p[3]) << 24); }
quint16 le16(const uchar* p) { return static_cast<quint16>(p[0] | (p[1] << 8)); }

// The step n (every n-th pixel of every n-th row) at which the region `region` still
// covers `atLeast`; 1 when it must be read whole.
int coveringStep(QSize region, QSize atLeast) {
    if (atLeast.isEmpty()) return 1;
    const auto covers = [&](int n) {
        return (region.width() + n - 1) / n >= atLeast.width() && (region.height() + n - 1) / n >= atLeast.height();
    };
    int n = 1;
    while (n < std::max(region.width(), region.height()) && covers(n + 1)) ++n;
    return n;
}

// The part of a width x height picture that is decoded: the crop, never more than the picture.
QSize croppedRegion(int width, int height, QSize crop) {
    if (crop.isEmpty()) return QSize(width, height);
    return QSize(std::min(width, crop.width()), std::min(height, crop.height()));
}

// The bytes of a bitmap in order: a file read piece by piece, or bytes in memory.
struct BmpSource {
    FileIo::PieceReader* file = nullptr;
    const uchar* data = nullptr;
    qint64 size = 0;
    qint64 pos = 0;

    bool read(uchar* into, qint64 count) {
        if (count < 0) return false;
        if (file) {
            for (qint64 got = 0; got < count;) {
                const qint64 n = file->read(reinterpret_cast<char*>(into) + got, count - got);
                if (n <= 0) return false;
                got += n;
            }
        } else {
            if (count > size - pos) return false;
            std::memcpy(into, data + pos, static_cast<size_t>(count));
        }
        pos += count;
        return true;
    }
    // Up to `capacity` bytes: the number read, 0 at the end, -1 on an error.
    qint64 readSome(uchar* into, qint64 capacity) {
        const qint64 n = file ? file->read(reinterpret_cast<char*>(into), capacity) : std::min(capacity, size - pos);
        if (n > 0 && !file) std::memcpy(into, data + pos, static_cast<size_t>(n));
        if (n > 0) pos += n;
        return n;
    }
    bool skip(qint64 count) {
        if (count < 0 || (file ? !file->skip(count) : count > size - pos)) return false;
        pos += count;
        return true;
    }
};

// One colour channel of a 16- or 32-bit pixel, widened to eight bits.
struct BitChannel {
    quint32 mask = 0;
    int shift = 0;
    quint32 top = 0;  // the largest value of the channel

    explicit BitChannel(quint32 m = 0) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        top = mask >> shift;
    }
    uint8_t operator()(quint32 pixel) const {
        if (!top) return 0;
        return static_cast<uint8_t>((static_cast<quint64>((pixel & mask) >> shift) * 255 + top / 2) / top);
    }
};

enum class BmpResult { Decoded, Unreadable };

// The rows and columns of a picture that are kept: every `step`-th of the top-left `region`.
struct KeptPixels {
    QSize region;
    int step = 1;
    bool keeps(qint64 x, qint64 y) const {
        return x < region.width() && y < region.height() && x % step == 0 && y % step == 0;
    }
};

// Bytes of an RLE stream two at a time, through a small buffer: a file is read in pieces.
class RleStream {
public:
    explicit RleStream(BmpSource& src) : src_(src) {}
    // False at the end of the bytes (or a failed read).
    bool next(uchar& a) {
        if (at_ == filled_) {
            const qint64 n = src_.readSome(buffer_, sizeof buffer_);
            if (n <= 0) return false;
            at_ = 0;
            filled_ = static_cast<int>(n);
        }
        a = buffer_[at_++];
        return true;
    }
    bool pair(uchar& a, uchar& b) { return next(a) && next(b); }

private:
    BmpSource& src_;
    uchar buffer_[16 * 1024];
    int at_ = 0;
    int filled_ = 0;
};

// Decodes an RLE8 or RLE4 stream row by row straight into the kept pixels of `out`: nothing
// larger than `out` is held, whatever size the header claims. Pixels the stream never sets
// take the first palette colour. The stream must end with its end-of-bitmap code, so that a
// cut-off file is not shown with a part missing.
bool decodeRle(BmpSource& src, Bitmap24& out, const KeptPixels& kept, qint64 height, bool topDown, bool fourBit,
               const uint8_t (*palette)[3], int paletteSize) {
    // New rows are black already: a black first colour costs no pass (nor the pages it would touch).
    if (paletteSize > 0 && (palette[0][0] | palette[0][1] | palette[0][2]) != 0)
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) std::memcpy(out.row(y) + 3 * x, palette[0], 3);
    RleStream stream(src);
    qint64 r = 0, x = 0;  // the row in the stream's order, the column
    // Where the pixels of stream row r land in `out`, or null for a row not kept.
    uint8_t* to = nullptr;
    const auto findRow = [&] {
        to = nullptr;
        if (r >= height) return;
        const qint64 y = topDown ? r : height - 1 - r;
        if (kept.keeps(0, y)) to = out.row(static_cast<int>(y / kept.step));
    };
    const auto put = [&](int index) {
        if (to && x < kept.region.width() && x % kept.step == 0 && index < paletteSize)
            std::memcpy(to + 3 * (x / kept.step), palette[index], 3);
        ++x;
    };
    findRow();
    uchar count = 0, value = 0;
    while (stream.pair(count, value)) {
        if (count != 0) {
            // A run: one index, or two alternating ones for four bits.
            if (!to || x >= kept.region.width()) {
                x += count;
                continue;
            }
            for (int i = 0; i < count; ++i) put(fourBit ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            ++r, x = 0;
            findRow();
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta: right and on
            uchar dx = 0, dy = 0;
            if (!stream.pair(dx, dy)) return false;
            x += dx;
            if (dy) {
                r += dy;
                findRow();
            }
        } else {  // absolute: `value` indices, padded to a whole number of pairs
            const int bytes = fourBit ? (value + 1) / 2 : value;
            for (int i = 0, pixel = 0; i < bytes + (bytes & 1); ++i) {
                uchar b = 0;
                if (!stream.next(b)) return false;
                if (i >= bytes) continue;
                if (fourBit) {
                    put(b >> 4);
                    if (++pixel < value) put(b & 0x0F);
                    ++pixel;
                } else {
                    put(b);
                }
            }
        }
    }
    return false;
}

// Decodes a bitmap row by row: only the rows and pixels the face uses are converted, the
// rest of the file is passed over (an RLE stream is walked to its end, holding nothing more).
BmpResult decodeBmpRows(BmpSource& src, Bitmap24& out, QSize atLeast, QSize crop) {
    uchar head[14 + 124];
    if (!src.read(head, 18) || head[0] != 'B' || head[1] != 'M') return BmpResult::Unreadable;
    const qint64 offset = le32(head + 10);
    const quint32 infoSize = le32(head + 14);
    qint64 width = 0, height = 0;
    int bpp = 0;
    quint32 compression = 0, coloursUsed = 0;
    int paletteEntry = 4;
    quint32 masks[3] = {0, 0, 0};
    bool masksInHeader = false;
    if (infoSize == 12) {  // the old OS/2 header
        if (!src.read(head + 18, 8)) return BmpResult::Unreadable;
        width = le16(head + 18);
        height = static_cast<qint16>(le16(head + 20));
        bpp = le16(head + 24);
        paletteEntry = 3;
    } else {
        if (infoSize < 40 || infoSize > 1024) return BmpResult::Unreadable;
        const quint32 kept = std::min<quint32>(infoSize, 124);
        if (!src.read(head + 18, kept - 4) || !src.skip(infoSize - kept)) return BmpResult::Unreadable;
        width = static_cast<qint32>(le32(head + 18));
        height = static_cast<qint32>(le32(head + 22));
        bpp = le16(head + 28);
        compression = le32(head + 30);
        coloursUsed = le32(head + 46);
        if (infoSize >= 52) {
            for (int i = 0; i < 3; ++i) masks[i] = le32(head + 54 + 4 * i);
            masksInHeader = true;
        }
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (!sizeAllowed(width, height)) return BmpResult::Unreadable;
    const bool rle = compression == 1 || compression == 2;
    if (rle && bpp != (compression == 1 ? 8 : 4)) return BmpResult::Unreadable;
    const bool bitFields = compression == 3 || compression == 6;
    if ((compression != 0 && !bitFields && !rle) || (bitFields && bpp != 16 && bpp != 32)) return BmpResult::Unreadable;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return BmpResult::Unreadable;
    if (bitFields && !masksInHeader) {
        uchar m[16];
        const int count = compression == 6 ? 16 : 12;
        if (!src.read(m, count)) return BmpResult::Unreadable;
        for (int i = 0; i < 3; ++i) masks[i] = le32(m + 4 * i);
    }
    if (!bitFields) {
        if (bpp == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    const BitChannel red(masks[0]), green(masks[1]), blue(masks[2]);

    // The palette as blue, green, red; what lies beyond the pixel data's start is not palette.
    uint8_t palette[256][3] = {};
    int paletteSize = 0;
    if (bpp <= 8) {
        const int most = 1 << bpp;
        paletteSize = coloursUsed == 0 || coloursUsed > static_cast<quint32>(most) ? most : static_cast<int>(coloursUsed);
        paletteSize = static_cast<int>(std::min<qint64>(paletteSize, std::max<qint64>(0, (offset - src.pos) / paletteEntry)));
        for (int i = 0; i < paletteSize; ++i) {
            uchar entry[4];
            if (!src.read(entry, paletteEntry)) return BmpResult::Unreadable;
            std::memcpy(palette[i], entry, 3);
        }
    }
    if (offset < src.pos || !src.skip(offset - src.pos)) return BmpResult::Unreadable;

    const QSize region = croppedRegion(static_cast<int>(width), static_cast<int>(height), crop);
    const int step = coveringStep(region, atLeast);
    out.setSize((region.width() + step - 1) / step, (region.height() + step - 1) / step);
    if (rle)
        return decodeRle(src, out, KeptPixels{region, step}, height, topDown, compression == 2, palette, paletteSize)
                   ? BmpResult::Decoded
                   : BmpResult::Unreadable;
    const qint64 stride = ((width * bpp + 31) / 32) * 4;
    std::vector<uchar> row(static_cast<size_t>(stride));
    qint64 passOver = 0;  // rows not used, passed over at once before the next one used
    for (qint64 i = 0; i < height; ++i) {
        const qint64 y = topDown ? i : height - 1 - i;
        if (y >= region.height() || y % step != 0) {
            // A top-down picture ends for us after its last row used.
            if (topDown && y >= region.height()) break;
            passOver += stride;
            continue;
        }
        if (!src.skip(passOver) || !src.read(row.data(), stride)) return BmpResult::Unreadable;
        passOver = 0;
        uint8_t* to = out.row(static_cast<int>(y / step));
        for (int ox = 0; ox < out.width(); ++ox, to += 3) {
            const qint64 x = qint64{ox} * step;
            if (bpp <= 8) {
                int index = 0;
                if (bpp == 8) index = row[x];
                else if (bpp == 4) index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                else index = (row[x >> 3] >> (7 - (x & 7))) & 1;
                if (index < paletteSize) std::memcpy(to, palette[index], 3);
            } else if (bpp == 24) {
                std::memcpy(to, &row[3 * x], 3);
            } else {
                const quint32 pixel = bpp == 16 ? le16(&row[2 * x]) : le32(&row[4 * x]);
                to[0] = blue(pixel);
                to[1] = green(pixel);
                to[2] = red(pixel);
            }
        }
    }
    // A bottom-up picture's rows past the crop lie at the file's end: they need not be there.
    return BmpResult::Decoded;
}

// Regular files only (a FIFO would block, a device never end), within the byte cap.
bool readFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    return FileIo::readRegularFile(path, maxBytes, bytes) == FileIo::ReadStatus::Ok;
}

// libjpeg reports fatal errors through error_exit, which must not return: we jump back
// to the decoder and turn the error into a false result.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // A cut-off file is "repaired" by the library with grey rows; we want it treated as missing.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

void jpegSilent(j_common_ptr) {}

// Progressive files with thousands of scans cost minutes of decoding; no skin needs them.
void jpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > 256) {
        cinfo->err->msg_code = JERR_BAD_PROGRESSION;
        jpegErrorExit(cinfo);
    }
}

enum class JpegResult { Decoded, Unreadable, TooLarge };

// The smallest of libjpeg's scales M/8 at which the picture still covers `atLeast`
// (the full size when `atLeast` is empty or larger than the picture).
void chooseScale(jpeg_decompress_struct& cinfo, QSize atLeast) {
    cinfo.scale_num = 8;
    cinfo.scale_denom = 8;
    if (atLeast.isEmpty()) return;
    for (unsigned m = 1; m < 8; ++m) {
        // The output is the size divided by 8/m, rounded up, as jpeg_calc_output_dimensions has it.
        const qint64 w = (qint64{cinfo.image_width} * m + 7) / 8, h = (qint64{cinfo.image_height} * m + 7) / 8;
        if (w >= atLeast.width() && h >= atLeast.height()) {
            cinfo.scale_num = m;
            return;
        }
    }
}

// libjpeg's source of a file's bytes read piece by piece: a large photograph is decoded
// without a copy of the whole file. Plain data, as it lives in the decoder's frame.
struct PieceSource {
    jpeg_source_mgr mgr;  // first: libjpeg sees only this part
    FileIo::PieceReader* reader;
    JOCTET buffer[64 * 1024];
};

void pieceStart(j_decompress_ptr) {}
void pieceEnd(j_decompress_ptr) {}

boolean pieceFill(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<PieceSource*>(cinfo->src);
    qint64 n = src->reader->read(reinterpret_cast<char*>(src->buffer), sizeof src->buffer);
    if (n <= 0) {
        // The end of the bytes (or a failed read): an end marker and the warning that marks the
        // picture as cut off, as libjpeg's own sources do.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->mgr.next_input_byte = src->buffer;
    src->mgr.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void pieceSkip(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0) return;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        pieceFill(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void initPieceSource(PieceSource& source, FileIo::PieceReader& reader) {
    source.mgr.init_source = pieceStart;
    source.mgr.fill_input_buffer = pieceFill;
    source.mgr.skip_input_data = pieceSkip;
    source.mgr.resync_to_restart = jpeg_resync_to_restart;
    source.mgr.term_source = pieceEnd;
    source.mgr.bytes_in_buffer = 0;
    source.mgr.next_input_byte = nullptr;
    source.reader = &reader;
}

// Decodes from `source`, or from `data` in memory when it is null. Only plain data lives
// in this frame: longjmp skips no destructors. `out` may hold a part on failure: decodeJpegFrom
// below clears it.
JpegResult decodeJpegInto(jpeg_source_mgr* source, const uchar* data, unsigned long size, QSize atLeast,
                          QSize crop, Bitmap24& out, QSize& fullSize) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegMessage;
    err.mgr.output_message = jpegSilent;
    err.truncated = false;
    if (setjmp(err.jump)) {
        const int code = err.mgr.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? JpegResult::TooLarge
                                                                           : JpegResult::Unreadable;
    }
    jpeg_create_decompress(&cinfo);
    // A progressive file keeps every coefficient of the picture until its last scan; a
    // picture whose coefficients would not fit here is refused rather than decoded.
    cinfo.mem->max_memory_to_use = kMaxDecoderBytes;
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    if (source) {
        cinfo.src = source;
    } else {
        jpeg_mem_src(&cinfo, data, size);
    }
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
         cinfo.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::Unreadable;
    }
    fullSize = QSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    cinfo.out_color_space = JCS_EXT_BGR;
    chooseScale(cinfo, atLeast);
    jpeg_calc_output_dimensions(&cinfo);
    // Only the rows and columns kept are held; a row is decoded whole into the decoder's own
    // row, which its pool frees however the decoding ends.
    const bool cropped = !crop.isEmpty() && (crop.width() < static_cast<int>(cinfo.output_width) ||
                                             crop.height() < static_cast<int>(cinfo.output_height));
    const JDIMENSION keptWidth = cropped ? std::min<JDIMENSION>(cinfo.output_width, crop.width()) : cinfo.output_width;
    const JDIMENSION keptHeight = cropped ? std::min<JDIMENSION>(cinfo.output_height, crop.height()) : cinfo.output_height;
    if (!sizeAllowed(keptWidth, keptHeight) || cinfo.output_width > static_cast<JDIMENSION>(kMaxSide)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::TooLarge;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::Unreadable;
    }
    out.setSize(static_cast<int>(keptWidth), static_cast<int>(keptHeight));
    JSAMPARRAY wide = cropped ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                          cinfo.output_width * 3, 1)
                              : nullptr;
    while (cinfo.output_scanline < keptHeight && !err.truncated) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = cropped ? wide[0] : out.row(y);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (cropped) std::memcpy(out.row(y), row, keptWidth * 3);
    }
    const bool complete = cinfo.output_scanline == keptHeight && !err.truncated;
    // A cropped picture ends after its last row kept: the rest is not decoded.
    if (complete && !cropped) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return complete && !err.truncated ? JpegResult::Decoded : JpegResult::Unreadable;
}

// `out` is empty unless the picture was decoded whole.
JpegResult decodeJpegFrom(jpeg_source_mgr* source, const uchar* data, unsigned long size, QSize atLeast, QSize crop,
                          Bitmap24& out, QSize& fullSize) {
    out.clear();
    const JpegResult result = decodeJpegInto(source, data, size, atLeast, crop, out, fullSize);
    if (result != JpegResult::Decoded) out.clear();
    return result;
}

}  // namespace

bool decodeBmp(const QByteArray& bytes, Bitmap24& out, QSize atLeast, QSize crop) {
    out.clear();
    BmpSource source;
    source.data = reinterpret_cast<const uchar*>(bytes.constData());
    source.size = bytes.size();
    if (decodeBmpRows(source, out, atLeast, crop) == BmpResult::Decoded) return true;
    out.clear();
    return false;
}

bool decodeJpeg(const QByteArray& bytes, Bitmap24& out, QSize atLeast, QSize crop) {
    QSize fullSize;
    return decodeJpegFrom(nullptr, reinterpret_cast<const uchar*>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                      atLeast, crop, out, fullSize) == JpegResult::Decoded;
}

std::optional<QSize> bmpFileSize(const QString& path) {
    QByteArray header;
    if (FileIo::readFileStart(path, 26, header) != FileIo::ReadStatus::Ok || header.size() < 26) return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(header.constData());
    if (p[0] != 'B' || p[1] != 'M') return std::nullopt;
    qint64 width = 0, height = 0;
    if (le32(p + 14) == 12) {  // the old OS/2 header
        width = le16(p + 18);
        height = static_cast<qint16>(le16(p + 20));
    } else {
        width = static_cast<qint32>(le32(p + 18));
        height = static_cast<qint32>(le32(p + 22));
    }
    height = height < 0 ? -height : height;
    if (!sizeAllowed(width, height)) return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

bool loadBmpFile(const QString& path, Bitmap24& out, QSize atLeast, QSize crop) {
    out.clear();
    FileIo::PieceReader reader;
    if (reader.open(path, kMaxFileBytes) != FileIo::ReadStatus::Ok) return false;
    BmpSource source;
    source.file = &reader;
    if (decodeBmpRows(source, out, atLeast, crop) == BmpResult::Decoded) return true;
    out.clear();
    return false;
}

bool loadJpegFile(const QString& path, Bitmap24& out, QSize atLeast, QSize crop) {
    out.clear();
    FileIo::PieceReader reader;
    if (reader.open(path, kMaxFileBytes) != FileIo::ReadStatus::Ok) return false;
    PieceSource source;
    initPieceSource(source, reader);
    QSize fullSize;
    const JpegResult result = decodeJpegFrom(&source.mgr, nullptr, 0, atLeast, crop, out, fullSize);
    if (result == JpegResult::TooLarge)
        qCDebug(lcSkins).nospace() << "refused " << path << ": " << fullSize.width() << " x " << fullSize.height()
                                   << " pixels are too many even at the smallest scale that covers "
                                   << atLeast.width() << " x " << atLeast.height();
    return result == JpegResult::Decoded;
}

QIcon loadIcon(const QString& path) {
    QByteArray bytes;
    if (!readFile(path, kMaxIconFileBytes, bytes)) return QIcon();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    QSize shape;
    // An icon file holds several sizes; the menu picks the one that fits. It picks by area and
    // scales the pick into the asked shape, so frames of another shape than the first one read
    // are left out: one of them could be scaled into nothing.
    for (int i = 0; i < 16; ++i) {
        const QSize size = reader.size();
        if (size.isValid() && sizeAllowed(size.width(), size.height()) && size.width() <= 1024 &&
            size.height() <= 1024) {
            const QImage image = reader.read();
            const QSize got = image.size();
            if (!image.isNull() && shape.isEmpty()) shape = got;
            if (!image.isNull() && qint64(got.width()) * shape.height() == qint64(got.height()) * shape.width())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!reader.jumpToNextImage()) break;
    }
    return icon;
}

}  // namespace ImageDecode

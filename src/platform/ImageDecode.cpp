#include "platform/ImageDecode.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <csetjmp>
#include <cstdio>
#include <cstring>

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

// Walks an RLE stream to its end-of-bitmap code without going past the data, so that a
// cut-off file is not shown with its lower part missing.
bool rleComplete(const uchar* p, qint64 size, bool fourBit) {
    qint64 i = 0;
    while (i + 1 < size) {
        const uchar count = p[i], value = p[i + 1];
        i += 2;
        if (count != 0) continue;
        if (value == 1) return true;   // end of bitmap
        if (value == 0) continue;      // end of line
        if (value == 2) { i += 2; continue; }  // delta
        const qint64 bytes = fourBit ? (value + 1) / 2 : value;
        i += bytes + (bytes & 1);
    }
    return false;
}

// The checks the reader library leaves to us: the size caps before anything is
// allocated, and enough pixel data for the rows the header promises.
bool bmpHeaderSound(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 26 || p[0] != 'B' || p[1] != 'M') return false;
    const qint64 offset = le32(p + 10);
    const quint32 infoSize = le32(p + 14);
    qint64 width = 0, height = 0;
    int bpp = 0;
    quint32 compression = 0;
    if (infoSize == 12) {  // the old OS/2 header
        width = le16(p + 18);
        height = static_cast<qint16>(le16(p + 20));
        bpp = le16(p + 24);
    } else {
        if (infoSize < 40 || size < 14 + 40) return false;
        width = static_cast<qint32>(le32(p + 18));
        height = static_cast<qint32>(le32(p + 22));
        bpp = le16(p + 28);
        compression = le32(p + 30);
    }
    if (height < 0) height = -height;
    if (!sizeAllowed(width, height)) return false;
    if (offset < 14 + infoSize || offset > size) return false;
    switch (compression) {
        case 0:  // plain
        case 3:  // bit fields
        case 6: {
            const qint64 stride = ((width * bpp + 31) / 32) * 4;
            return bpp > 0 && offset + stride * height <= size;
        }
        case 1:
            return bpp == 8 && rleComplete(p + offset, size - offset, false);
        case 2:
            return bpp == 4 && rleComplete(p + offset, size - offset, true);
        default:
            return false;
    }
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
                          Bitmap24& out, QSize& fullSize) {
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
    if (!sizeAllowed(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::TooLarge;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::Unreadable;
    }
    out.setSize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height && !err.truncated) {
        JSAMPROW row = out.row(static_cast<int>(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height && !err.truncated;
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return complete && !err.truncated ? JpegResult::Decoded : JpegResult::Unreadable;
}

// `out` is empty unless the picture was decoded whole.
JpegResult decodeJpegFrom(jpeg_source_mgr* source, const uchar* data, unsigned long size, QSize atLeast, Bitmap24& out,
                          QSize& fullSize) {
    out.clear();
    const JpegResult result = decodeJpegInto(source, data, size, atLeast, out, fullSize);
    if (result != JpegResult::Decoded) out.clear();
    return result;
}

}  // namespace

bool decodeBmp(const QByteArray& bytes, Bitmap24& out) {
    out.clear();
    if (!bmpHeaderSound(bytes)) return false;
    QByteArray copy = bytes;  // QBuffer wants a modifiable array; this shares, not copies
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The reader reports a top-down bitmap with a negative height.
    const QSize size = reader.size();
    if (!sizeAllowed(size.width(), qAbs(size.height()))) return false;
    const QImage image = reader.read();
    if (image.isNull()) return false;
    out = Bitmap24::fromImage(image);
    return !out.isEmpty();
}

bool decodeJpeg(const QByteArray& bytes, Bitmap24& out, QSize atLeast) {
    QSize fullSize;
    return decodeJpegFrom(nullptr, reinterpret_cast<const uchar*>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                      atLeast, out, fullSize) == JpegResult::Decoded;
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

bool loadBmpFile(const QString& path, Bitmap24& out) {
    QByteArray bytes;
    // The header's size is checked before the whole file is read.
    if (!bmpFileSize(path) || !readFile(path, kMaxFileBytes, bytes)) {
        out.clear();
        return false;
    }
    return decodeBmp(bytes, out);
}

bool loadJpegFile(const QString& path, Bitmap24& out, QSize atLeast) {
    out.clear();
    FileIo::PieceReader reader;
    if (reader.open(path, kMaxFileBytes) != FileIo::ReadStatus::Ok) return false;
    PieceSource source;
    initPieceSource(source, reader);
    QSize fullSize;
    const JpegResult result = decodeJpegFrom(&source.mgr, nullptr, 0, atLeast, out, fullSize);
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

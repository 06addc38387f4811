#pragma once
#include <QByteArray>
#include <QIcon>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/Bitmap24.h"

// Decoders of the skin image files, all into 24-bit rows. Every function returns false
// (and leaves `out` empty) for anything it cannot decode completely: a missing, truncated
// or garbled file, or one whose header claims a size beyond the caps below. Nothing is
// reported and nothing ends the process.
namespace ImageDecode {

// Larger than any face a screen can show, small enough that a lying header cannot make
// us allocate gigabytes.
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;
// What libjpeg may allocate for one picture beyond its output rows (a progressive file
// keeps every coefficient until its last scan).
constexpr long kMaxDecoderBytes = 96L * 1024 * 1024;
// Files larger than this are not skin images, nor menu icons.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxIconFileBytes = 16LL * 1024 * 1024;

bool sizeAllowed(qint64 width, qint64 height);

// Every decoder takes what the face uses of a picture, so that a picture much larger than
// the face costs a fraction of the time and memory:
// - `crop`: a picture drawn pixel for pixel needs only its top-left part of this size;
// - `atLeast`: a picture stretched over the face is decoded at the smallest size that still
//   covers this one (a bitmap keeps every n-th pixel of every n-th row, a JPEG takes the
//   smallest of libjpeg's scales 1/8 to 8/8).
// Empty sizes: the whole picture at full size.

// Windows bitmap of any depth (1, 4, 8, 16, 24, 32 bits; top-down or bottom-up; RLE4,
// RLE8 and bit-field compression). Rows are decoded one at a time straight into the kept
// pixels, RLE streams included: only the reduced picture is ever held, whatever size the
// header claims.
bool decodeBmp(const QByteArray& bytes, Bitmap24& out, QSize atLeast = QSize(), QSize crop = QSize());
// Baseline or progressive JPEG (grey or colour) through libjpeg; a picture too large for the
// caps at full size is still shown when the face needs less of it.
bool decodeJpeg(const QByteArray& bytes, Bitmap24& out, QSize atLeast = QSize(), QSize crop = QSize());

// Files are read only when they are regular files within the caps; a bitmap's header is
// checked before its rows are read, and its rows are read from the file one at a time.
bool loadBmpFile(const QString& path, Bitmap24& out, QSize atLeast = QSize(), QSize crop = QSize());
// A picture too large even at that scale is refused with a line in orvanta.skins.
bool loadJpegFile(const QString& path, Bitmap24& out, QSize atLeast = QSize(), QSize crop = QSize());

// The width and height a bitmap file's header gives, when they lie within the caps.
std::optional<QSize> bmpFileSize(const QString& path);

// An ".ico" file as a menu icon; a null icon when it cannot be read.
QIcon loadIcon(const QString& path);

}  // namespace ImageDecode

/*
 * Owns the pixel memory of a 24-bit picture and converts it to and from QImage. Sizing goes
 * through allocate(), which leaves the buffer null when there are no bytes to hold. The serial
 * ties the rest together: allocate(), a writable row() and view() set it to 0, serial() draws a
 * fresh number on demand, and assignment carries it over.
 */
#include "platform/Bitmap24.h"

#include <QImage>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

void Bitmap24::setSize(int width, int height) { allocate(width, height, true); }

uint64_t Bitmap24::serial() const {
    static std::atomic<uint64_t> last{0};
    // The counter is shared by all bitmaps, so two pictures numbered separately never get the same
    // value; it starts at 1 because 0 means none.
    if (!serial_) serial_ = ++last;
    return serial_;
}

// Negative sizes become 0. A width of 5 needs 15 bytes a row and gets a stride of 16.
void Bitmap24::allocate(int width, int height, bool black) {
    serial_ = 0;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rows aligned to 4 bytes, as QImage prefers.
    stride_ = (width_ * 3 + 3) & ~3;
    data_.reset();
    if (bytes() == 0) return;
    data_.reset(static_cast<uint8_t*>(black ? std::calloc(bytes(), 1) : std::malloc(bytes())));
    if (!data_) throw std::bad_alloc();
}

Bitmap24::Bitmap24(const Bitmap24& other) { *this = other; }

Bitmap24& Bitmap24::operator=(const Bitmap24& other) {
    if (this == &other) return *this;
    // Every byte is copied over: no need to blacken them first.
    if (other.width_ != width_ || other.height_ != height_ || !data_) allocate(other.width_, other.height_, false);
    if (bytes() != 0) std::memcpy(data_.get(), other.data_.get(), bytes());
    // Must follow allocate(), which resets the serial.
    serial_ = other.serial_;
    return *this;
}

void Bitmap24::fill(uint8_t blue, uint8_t green, uint8_t red) {
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = row(y);
        for (int x = 0; x < width_; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

// Coordinates are not checked: x and y must lie inside the picture.
uint32_t Bitmap24::pixel(int x, int y) const {
    const uint8_t* p = row(y) + 3 * x;
    return colourValue(p[2], p[1], p[0]);
}

void Bitmap24::setPixel(int x, int y, uint32_t colour) {
    uint8_t* p = row(y) + 3 * x;
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
}

QImage Bitmap24::view() {
    // Drawing through the QImage bypasses row(), so the number is dropped here.
    serial_ = 0;
    if (isEmpty()) return QImage();
    return QImage(data_.get(), width_, height_, stride_, QImage::Format_BGR888);
}

QImage Bitmap24::constView() const {
    if (isEmpty()) return QImage();
    return QImage(data_.get(), width_, height_, stride_, QImage::Format_BGR888);
}

Bitmap24 Bitmap24::fromImage(const QImage& image) {
    Bitmap24 result;
    if (image.isNull()) return result;
    const QImage converted = image.format() == QImage::Format_BGR888
                                 ? image
                                 : image.convertToFormat(QImage::Format_BGR888);
    result.allocate(converted.width(), converted.height(), false);
    const size_t bytes = static_cast<size_t>(result.width_) * 3;
    const size_t padding = static_cast<size_t>(result.stride_) - bytes;
    for (int y = 0; y < result.height_; ++y) {
        std::memcpy(result.row(y), converted.constScanLine(y), bytes);
        // The buffer came from malloc, so the row's tail is zeroed to leave no byte unset.
        if (padding) std::memset(result.row(y) + bytes, 0, padding);
    }
    return result;
}

QImage Bitmap24::toImage() const { return constView().copy(); }

// Padding and serial take no part.
bool Bitmap24::operator==(const Bitmap24& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    const size_t bytes = static_cast<size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y)
        if (std::memcmp(row(y), other.row(y), bytes) != 0) return false;
    return true;
}

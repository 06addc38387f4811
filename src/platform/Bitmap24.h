#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

class QImage;

// A 24-bit image: rows of blue, green, red bytes with direct row access.
// The face composition reads and writes these rows directly; the canvas draws on
// the same memory, so key-colour pixels stay exact.
class Bitmap24 {
public:
    Bitmap24() = default;
    Bitmap24(int width, int height) { setSize(width, height); }
    Bitmap24(const Bitmap24& other);
    Bitmap24& operator=(const Bitmap24& other);
    Bitmap24(Bitmap24&& other) noexcept { *this = std::move(other); }
    Bitmap24& operator=(Bitmap24&& other) noexcept {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        stride_ = std::exchange(other.stride_, 0);
        data_ = std::move(other.data_);
        serial_ = std::exchange(other.serial_, 0);
        return *this;
    }

    // New pixels are black; a size change discards the old content.
    void setSize(int width, int height);
    void clear() { setSize(0, 0); }
    void fill(uint8_t blue, uint8_t green, uint8_t red);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    int stride() const { return stride_; }

    // Writable rows: the pixels may change, so the serial is made anew when next asked.
    uint8_t* row(int y) {
        serial_ = 0;
        return data_.get() + static_cast<size_t>(y) * stride_;
    }
    const uint8_t* row(int y) const { return data_.get() + static_cast<size_t>(y) * stride_; }

    // Colour value red + 256*green + 65536*blue of one pixel.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t colour);
    bool isBlack(int x, int y) const {
        const uint8_t* p = row(y) + 3 * x;
        return (p[0] | p[1] | p[2]) == 0;
    }

    // A QImage (Format_BGR888) over the same memory; valid while this bitmap keeps its size.
    QImage view();
    QImage constView() const;

    // Copies any QImage into 24-bit form.
    static Bitmap24 fromImage(const QImage& image);
    // A deep copy as an independent QImage.
    QImage toImage() const;

    bool operator==(const Bitmap24& other) const;

    // Which pixels it holds: a number that changes with every change made through this
    // class and that a copy keeps, so that a cache tells a picture it has seen from a
    // changed one without reading it. Drawing through a view() made before the number was
    // read is not seen: a picture is finished before a cache reads it.
    uint64_t serial() const;

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    // calloc, not a vector: a large picture gets zeroed pages from the system as they are
    // first touched, so one of the whole screen costs memory only where it is read.
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> data_;
    mutable uint64_t serial_ = 0;  // 0: not given yet (or changed since)
    size_t bytes() const { return static_cast<size_t>(stride_) * height_; }
    void allocate(int width, int height, bool black);
};

constexpr uint32_t colourValue(int red, int green, int blue) {
    return static_cast<uint32_t>(red & 0xFF) + 256u * static_cast<uint32_t>(green & 0xFF) +
           65536u * static_cast<uint32_t>(blue & 0xFF);
}

// The clock window's key colour: every pixel of this value is a hole in the window.
constexpr uint32_t kKeyColour = colourValue(1, 2, 3);  // 197121
// The key colour as a pixel holds it in a row: blue, green, red.
constexpr uint8_t kKeyBytes[3] = {3, 2, 1};

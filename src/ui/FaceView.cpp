#include "ui/FaceView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/Canvas.h"
#include "platform/DesktopSession.h"

FaceView::FaceView(QWidget* parent, IDesktopSession* session)
    : QWidget(parent), session_(session ? *session : DesktopSession::instance()) {
    setObjectName(QStringLiteral("PaintBox1"));
    // Opaque: nothing erases the window behind the face.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void FaceView::present(const Bitmap24& face, const CoverageCache::Runs* changed, uint64_t since) {
    // Device pixels: a HiDPI face is shown pixel for pixel, not doubled.
    const qreal dpr = devicePixelRatioF();
    const int w = qRound(width() * dpr), h = qRound(height() * dpr);
    bool resized = edgeAlphaChanged_;
    edgeAlphaChanged_ = false;
    if (presented_.width() != w || presented_.height() != h || frame_.size() != QSize(w, h)) {
        presented_.setSize(w, h);
        frame_ = QImage(std::max(1, w), std::max(1, h),
                        holesTransparent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // Qt reports a picture it had no memory for as a null image, not as a fault.
        if (frame_.isNull()) throw std::bad_alloc();
        frame_.fill(0u);
        frame_.setDevicePixelRatio(dpr);
        holes_.assign(static_cast<size_t>(w) * h, 0);
        shapeBuilt_ = false;
        resized = true;
    }
    // A face of the window's device size is compared as it is; another is stretched to it
    // first. Where the face's maker says what changed since the face shown last, only
    // that is compared.
    const bool direct = face.width() == w && face.height() == h;
    if (!direct) {
        if (next_.width() != w || next_.height() != h) next_.setSize(w, h);
        if (face.isEmpty())
            next_.fill(kKeyBytes[0], kKeyBytes[1], kKeyBytes[2]);
        else
            stretchNearest(face, next_, 0, 0, w, h);
    } else {
        next_.clear();
    }
    const Bitmap24& source = direct ? face : next_;
    const bool hinted = changed && direct && !resized && since != 0 && since == presentedSerial_;
    presentedSerial_ = direct ? face.serial() : 0;
    // Changed rows only: the 32-bit copy that is painted without a format conversion, the
    // holes, and the spans that changed. From one tick to the next only the hands' old and
    // new strokes, the time text and the shimmer change, so the spans are gathered into a
    // region of small rectangles: one bounding rectangle would send most of the face.
    bool holesChanged = false;
    QRegion region;
    ChangedSpans band;
    const size_t rowBytes = 3 * static_cast<size_t>(w);
    constexpr uint32_t kKeyPixel = 0xFF000000u | (uint32_t{kKeyBytes[2]} << 16) | (uint32_t{kKeyBytes[1]} << 8) | kKeyBytes[0];
    auto hint = hinted ? changed->begin() : CoverageCache::Runs::const_iterator();
    for (int y = 0; y < h; ++y) {
        if (y % ChangedSpans::kBandRows == 0) band.flushInto(region);
        int from = 0, to = w;
        if (hinted) {
            while (hint != changed->end() && hint->y < y) ++hint;
            if (hint == changed->end() || hint->y != y) continue;
            from = std::max(0, hint->first) / kBlock * kBlock;
            to = std::min(w, hint->end);
        }
        const uint8_t* now = source.row(y);
        uint8_t* was = presented_.row(y);
        if (!resized && !hinted && std::memcmp(now, was, rowBytes) == 0) continue;
        auto* out = reinterpret_cast<uint32_t*>(frame_.scanLine(y));
        uint8_t* hole = holes_.data() + static_cast<size_t>(y) * w;
        int spanStart = -1, spanEnd = -1;
        // Eight pixels at a time: a block as it was is passed over; a changed one goes to
        // the backing store's form (blue, green, red bytes read as one little-endian word).
        for (int x = from; x < to; x += kBlock) {
            const int n = std::min(kBlock, w - x);
            const size_t offset = 3 * static_cast<size_t>(x);
            if (!resized && std::memcmp(now + offset, was + offset, 3 * static_cast<size_t>(n)) == 0) continue;
            std::memcpy(was + offset, now + offset, 3 * static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const uint8_t* p = now + offset + 3 * i;
                uint32_t v;
                if (std::endian::native == std::endian::little && offset + 3 * static_cast<size_t>(i) + 4 <= rowBytes) {
                    std::memcpy(&v, p, 4);  // the fourth byte is the next pixel's, dropped
                    v = 0xFF000000u | (v & 0x00FFFFFFu);
                } else {
                    v = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                }
                const uint8_t isHole = v == kKeyPixel;
                out[x + i] = isHole && holesTransparent_ ? 0u : shown(v, static_cast<size_t>(y) * w + x + i);
                if (hole[x + i] != isHole) {
                    hole[x + i] = isHole;
                    holesChanged = true;
                }
            }
            if (spanStart >= 0 && x - spanEnd > ChangedSpans::kGap) {
                band.add(y, spanStart, spanEnd);
                spanStart = -1;
            }
            if (spanStart < 0) spanStart = x;
            spanEnd = x + n - 1;
        }
        if (spanStart >= 0) band.add(y, spanStart, spanEnd);
    }
    band.flushInto(region);
    if (holesChanged || !shapeBuilt_) updateShape();
    if (dpr != 1.0) {
        // Changed device pixels to the widget's own.
        QRegion logical;
        for (const QRect& r : region)
            logical += QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
        region = logical;
    }
    lastChange_ = resized ? QRegion(rect()) : region;
    if (resized)
        update();
    else if (!region.isEmpty())
        update(region);
}

uint32_t FaceView::shown(uint32_t pixel, size_t at) const {
    if (!holesTransparent_ || edgeAlpha_.empty() || edgeAlphaSize_ != QSize(presented_.width(), presented_.height()))
        return pixel;
    const uint32_t a = edgeAlpha_[at];
    if (a == 255) return pixel;
    // Premultiplied, as the window's 32-bit pixels are.
    const auto part = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (part((pixel >> 16) & 0xFF) << 16) | (part((pixel >> 8) & 0xFF) << 8) | part(pixel & 0xFF);
}

void FaceView::setEdgeAlpha(std::vector<uint8_t> alpha, QSize size) {
    if (size == edgeAlphaSize_ && alpha == edgeAlpha_) return;
    edgeAlpha_ = std::move(alpha);
    edgeAlphaSize_ = size;
    // Every pixel is converted again with the next face.
    edgeAlphaChanged_ = true;
}

void FaceView::ChangedSpans::add(int y, int first, int last) {
    if (top < 0) top = y;
    bottom = y;
    // Kept sorted and apart by more than the gap: a span that comes near others joins them.
    auto it = std::lower_bound(spans.begin(), spans.end(), first,
                               [](const std::pair<int, int>& s, int x) { return s.second + kGap < x; });
    if (it == spans.end() || last + kGap < it->first) {
        spans.insert(it, {first, last});
        return;
    }
    it->first = std::min(it->first, first);
    it->second = std::max(it->second, last);
    auto next = it + 1;
    while (next != spans.end() && next->first <= it->second + kGap) {
        it->second = std::max(it->second, next->second);
        next = spans.erase(next);
    }
}

void FaceView::ChangedSpans::flushInto(QRegion& region) {
    // The spans of one band share its rows, so the rectangles are in the banded order a
    // region keeps.
    for (const auto& [first, last] : spans) region += QRect(first, top, last - first + 1, bottom - top + 1);
    spans.clear();
    top = bottom = -1;
}

void FaceView::updateShape() {
    const int w = presented_.width(), h = presented_.height();
    // The X server gets the holes at device pixels, so that no pixel of the key colour
    // stays inside the outline at a fractional scale.
    deviceShape_.clear();
    for (int y = 0; y < h; ++y) {
        const uint8_t* hole = holes_.data() + static_cast<size_t>(y) * w;
        int x = 0;
        while (x < w) {
            while (x < w && hole[x]) ++x;
            const int start = x;
            while (x < w && !hole[x]) ++x;
            if (x > start) deviceShape_.emplace_back(start, y, x - start, 1);
        }
    }
    if (deviceShape_.empty()) deviceShape_.emplace_back(0, 0, 1, 1);  // none would hide it whole
    // The shape is in window pixels: at a device pixel ratio above 1 each takes the state of
    // its first device pixel.
    const qreal dpr = devicePixelRatioF();
    const int sw = dpr == 1.0 ? w : width(), sh = dpr == 1.0 ? h : height();
    std::vector<int> columns(static_cast<size_t>(std::max(0, sw)));
    for (int x = 0; x < sw; ++x) columns[static_cast<size_t>(x)] = dpr == 1.0 ? x : std::min(w - 1, static_cast<int>(x * dpr));
    // The visible part of the window: the runs of pixels that are no hole, row by row,
    // gathered in the banded order a region keeps (a row's runs left to right).
    std::vector<QRect> runs;
    runs.reserve(static_cast<size_t>(std::max(0, sh)) * 2);
    for (int y = 0; y < sh; ++y) {
        const int dy = dpr == 1.0 ? y : std::min(h - 1, static_cast<int>(y * dpr));
        const uint8_t* hole = holes_.data() + static_cast<size_t>(dy) * w;
        const auto isHole = [&](int x) { return hole[columns[static_cast<size_t>(x)]] != 0; };
        int x = 0;
        while (x < sw) {
            while (x < sw && isHole(x)) ++x;
            const int start = x;
            while (x < sw && !isHole(x)) ++x;
            if (x > start) runs.emplace_back(start, y, x - start, 1);
        }
    }
    shape_ = QRegion();
    shape_.setRects(runs.data(), static_cast<int>(runs.size()));
    shapeBuilt_ = true;
    ++shapeRebuilds_;
    applyNativeShape();
}

void FaceView::applyNativeShape() {
    QWidget* top = window();
    if (!top || !shapeBuilt_) return;
    if (session_.cutsShapeAtDevicePixels()) {
        // On X11 only the device-pixel shape, never Qt's own as well: Qt would set its
        // rounded one again when it makes the native window. Without a native window yet,
        // the clock window's show sends it.
        std::vector<QRect> rects = deviceShape_;
        const QPoint at = pos() * devicePixelRatioF();
        if (!at.isNull())
            for (QRect& r : rects) r.translate(at);
        session_.setDeviceShape(top->windowHandle(), rects);
        return;
    }
    if (shape_.isEmpty())
        top->setMask(QRegion(0, 0, 1, 1));  // an empty mask would mean "no mask"
    else
        top->setMask(shape_.translated(pos()));
}

void FaceView::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    if (presented_.isEmpty()) {
        painter.fillRect(rect(), Canvas::toQColor(kKeyColour));
        return;
    }
    // The same pixel format as the backing store: a plain copy of each changed rectangle.
    // Copied in bands of rows, because Qt hands a taller copy to its worker threads, and
    // waking them costs more than the copy of a clock face.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    constexpr int kBand = 64;
    const qreal dpr = frame_.devicePixelRatio();
    // A window that just grew (a zoom) is painted before the next tick brings a face of its
    // size: what the last face does not cover is filled first, never left as the backing
    // store's unwritten memory that would go to the display.
    const QRect covered(QPoint(0, 0), (QSizeF(frame_.size()) / dpr).toSize());
    for (const QRect& r : e->region() - covered) painter.fillRect(r, Canvas::toQColor(kKeyColour));
    const QRect all = frame_.rect();
    for (const QRect& r : e->region()) {
        // Whole device pixels, each copied to itself: at a fractional scale a rectangle of
        // the widget's own pixels has fractional edges, which would shift or smear pixels
        // (and a hole's key colour into the face).
        const QRect device = dpr == 1.0 ? r
                                        : QRect(QPoint(int(std::floor(r.left() * dpr)), int(std::floor(r.top() * dpr))),
                                                QPoint(int(std::ceil((r.right() + 1) * dpr)) - 1,
                                                       int(std::ceil((r.bottom() + 1) * dpr)) - 1))
                                              .intersected(all);
        const int band = dpr == 1.0 ? kBand : std::max(1, int(kBand * dpr));
        for (int top = device.top(); top <= device.bottom(); top += band) {
            const QRect source(device.left(), top, device.width(), std::min(band, device.bottom() + 1 - top));
            painter.drawImage(dpr == 1.0 ? QRectF(source)
                                         : QRectF(source.x() / dpr, source.y() / dpr, source.width() / dpr,
                                                  source.height() / dpr),
                              frame_, QRectF(source));
        }
    }
    if (!firstFramePainted_) {
        firstFramePainted_ = true;
        emit firstFramePainted();
    }
}

void FaceView::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->position().toPoint());
    QWidget::mousePressEvent(e);
}
void FaceView::mouseMoveEvent(QMouseEvent* e) {
    emit moved(e->position().toPoint(), e->buttons() != Qt::NoButton);
}
void FaceView::mouseReleaseEvent(QMouseEvent* e) {
    emit released();
    QWidget::mouseReleaseEvent(e);
}
void FaceView::enterEvent(QEnterEvent*) {
    emit entered();
}
void FaceView::leaveEvent(QEvent*) {
    emit left();
}

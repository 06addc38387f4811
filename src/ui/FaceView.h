#pragma once
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/Bitmap24.h"
#include "platform/CoverageCache.h"

class IDesktopSession;

// The face control (object name "PaintBox1"): covers the clock window and shows the
// composed face, stretched without blending. Pixels of the key colour become holes in the
// window; the window's shape is rebuilt only when the pattern of holes changes.
class FaceView : public QWidget {
    Q_OBJECT
public:
    // The window's outline is cut the way `session` (DesktopSession::instance() if null) cuts it.
    explicit FaceView(QWidget* parent, IDesktopSession* session = nullptr);

    // `changed`: where the face may differ from the one whose serial is `since` (one run
    // per row, in row order), from the face's maker; null: anywhere. Used only when that
    // face is the one shown last.
    void present(const Bitmap24& face, const CoverageCache::Runs* changed = nullptr, uint64_t since = 0);
    const Bitmap24& presented() const { return presented_; }
    const QRegion& shape() const { return shape_; }
    int shapeRebuilds() const { return shapeRebuilds_; }
    // Holes also as transparent pixels, for a window with an alpha channel (native Wayland,
    // where no window shape cuts the outline; X11 under a compositor).
    void setHolesTransparent(bool on) { holesTransparent_ = on; }
    bool holesTransparent() const { return holesTransparent_; }
    // How much of each device pixel the clock covers (0..255, row by row, `size` device
    // pixels): the outline's edge pixels are shown that opaque. Used only with transparent
    // holes and for a face of that size; empty: every face pixel is opaque.
    void setEdgeAlpha(std::vector<uint8_t> alpha, QSize size);
    // Sends the window's shape to the window system again (a new native window has none).
    void applyNativeShape();
    // What the last present() handed on to be repainted: the changed parts of the face, in
    // widget coordinates.
    const QRegion& lastChange() const { return lastChange_; }

signals:
    // The first face has been painted (it reaches the screen when the paint is flushed).
    void firstFramePainted();
    // Positions are face coordinates.
    void pressed(QPoint at);
    void moved(QPoint at, bool buttonHeld);
    void released();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // The changed spans of a band of rows, merged where they lie close together.
    struct ChangedSpans {
        static constexpr int kBandRows = 8;  // rows that share their rectangles
        static constexpr int kGap = 16;      // pixels between spans that are sent as one
        std::vector<std::pair<int, int>> spans;  // first and last changed column, sorted
        int top = -1, bottom = -1;
        void add(int y, int first, int last);
        void flushInto(QRegion& region);
    };

    void updateShape();
    uint32_t shown(uint32_t pixel, size_t at) const;

    IDesktopSession& session_;
    Bitmap24 presented_;
    Bitmap24 next_;               // a face of another size, stretched to the window's
    uint64_t presentedSerial_ = 0;  // the face shown last, when shown as it was (its serial)
    QImage frame_;                // the presented face in the backing store's 32-bit form
    std::vector<uint8_t> holes_;  // one byte per presented pixel: 1 for a hole
    std::vector<uint8_t> edgeAlpha_;
    QSize edgeAlphaSize_;
    bool edgeAlphaChanged_ = false;
    std::vector<QRect> deviceShape_;  // the visible runs in device pixels, for the X server
    static constexpr int kBlock = 8;   // pixels compared and copied together
    bool shapeBuilt_ = false;
    QRegion shape_;
    QRegion lastChange_;
    int shapeRebuilds_ = 0;
    bool firstFramePainted_ = false;
    bool holesTransparent_ = false;
};

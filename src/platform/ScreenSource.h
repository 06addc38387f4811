#pragma once
#include <QImage>
#include <QRect>
#include <QString>

class Bitmap24;

// How a reading of what lies beneath a window went.
enum class BeneathRead {
    Done,         // the area holds what lies beneath the window now
    NotNow,       // nothing written this time (the window system does not know the window yet)
    Unavailable,  // this desktop cannot be read that way; whyUnavailable() says why
};

// Pixels of the desktop as they are on the screen now (the magnifier's source).
class IScreenSource {
public:
    virtual ~IScreenSource() = default;
    // The screen area `area` in Qt's screen coordinates (device-independent pixels), the
    // size of `area`; a null image when the desktop does not let us read it (Wayland, no screen).
    virtual QImage grab(const QRect& area) = 0;

    // Makes ready to read beneath our window `window` (once; later calls only answer);
    // false where this desktop cannot.
    virtual bool canReadBeneath(quintptr window) {
        Q_UNUSED(window);
        return false;
    }
    // Writes into `image` (Qt's screen coordinates, as `area`: on a scaled screen the
    // window system's own pixels are read and scaled to them) what lies beneath our
    // top-level window `window` inside `area` now: the windows below it and the desktop, never the window
    // itself nor anything above it, and without touching it on the screen.
    virtual BeneathRead readBeneath(quintptr window, const QRect& area, Bitmap24& image) {
        Q_UNUSED(window);
        Q_UNUSED(area);
        Q_UNUSED(image);
        return BeneathRead::Unavailable;
    }
    virtual QString whyUnavailable() const { return QStringLiteral("this screen source reads only the screen"); }
};

class QScreen;
// The screen that shows the middle of `area` (Qt's coordinates), else the primary one;
// null without screens.
QScreen* screenShowing(const QRect& area);

// The screen through Qt: on X11 a copy of the root window's pixels, which
// includes every window on it, our own too.
class QtScreenSource : public IScreenSource {
public:
    QImage grab(const QRect& area) override;
};

#pragma once
#include <QImage>
#include <QRect>

// Pixels of the desktop as they are on the screen now (the magnifier's source).
class IScreenSource {
public:
    virtual ~IScreenSource() = default;
    // The screen area `area` in screen coordinates; a null image when the desktop
    // does not let us read it (Wayland, no screen).
    virtual QImage grab(const QRect& area) = 0;
};

// The primary screen through Qt: on X11 a copy of the root window's pixels, which
// includes every window on it, our own too.
class QtScreenSource : public IScreenSource {
public:
    QImage grab(const QRect& area) override;
};

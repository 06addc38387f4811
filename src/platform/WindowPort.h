#pragma once
#include <QPoint>

#include "platform/Bitmap24.h"

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const WindowRect&) const = default;
};

// What the clock logic needs of its window; the real one is a Qt window, tests hand in a fake.
class IWindowPort {
public:
    virtual ~IWindowPort() = default;
    virtual WindowRect geometry() const = 0;
    virtual void move(int left, int top) = 0;
    // Sizes the face control; the window follows it.
    virtual void resizeFace(int width, int height) = 0;
    virtual void setOpacity(int alpha) = 0;  // 0 (invisible) to 255 (opaque)
    virtual int opacity() const = 0;
    virtual void setStayOnTop(bool on) = 0;
    // Shows the composed face stretched to the face control; key-colour pixels become holes.
    virtual void present(const Bitmap24& face) = 0;
    // The screen that holds `r` (the one with r's centre, else the one r overlaps most, else
    // the primary screen) and that screen's work area (the screen less its panels).
    virtual WindowRect screenFor(const WindowRect& r) const = 0;
    virtual WindowRect workAreaFor(const WindowRect& r) const = 0;
    // The pointer on the screen and whether Ctrl or Alt is held (the clock's fearlessness keys).
    // A port without a pointer reports none.
    virtual QPoint cursorPos() const { return {-100000, -100000}; }
    virtual bool ctrlOrAltDown() const { return false; }
    // The four-way arrow over the face while it is dragged.
    virtual void setMoveCursor(bool /*on*/) {}
};

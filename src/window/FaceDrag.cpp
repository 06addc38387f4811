#include "window/FaceDrag.h"

#include "window/WindowGeometry.h"

namespace window {

namespace {
bool overlaps(const WindowRect& a, const WindowRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}
}  // namespace

void dragMouseDown(DragState& drag, IWindowPort& port, int x, int y) {
    drag.Dragging = true;
    drag.OriginX = x;
    drag.OriginY = y;
    port.setMoveCursor(true);
}

bool dragMouseMove(DragState& drag, IWindowPort& port, int x, int y, bool buttonHeld) {
    const WindowRect r = port.geometry();
    WindowRect target = r;
    target.left = r.left + x - drag.OriginX;
    target.top = r.top + y - drag.OriginY;
    if (!drag.Dragging) return false;
    if (!buttonHeld) {
        dragMouseUp(drag, port);
        return false;
    }
    // A move reported while our own move is made only computes its position.
    drag.Dragging = false;
    // The screen the window is dragged onto, so it can cross to another monitor; dragged off
    // every screen, it is held on the one it is on.
    WindowRect screen = port.screenFor(target);
    if (!overlaps(target, screen)) screen = port.screenFor(r);
    const QPoint p = clampToScreen(target, screen);
    moveSnapped(port, p.x(), p.y());
    drag.Dragging = true;
    keepOnScreen(port);
    return true;
}

void dragMouseUp(DragState& drag, IWindowPort& port) {
    drag.Dragging = false;
    port.setMoveCursor(false);
}

}  // namespace window

#include "window/FaceDrag.h"

#include "window/WindowGeometry.h"

namespace window {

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
    const QPoint p = clampToScreen(target, port.screenRect());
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

/*
 * Moves the window out from under the pointer. mousePhobiaFlight takes window, pointer and screen
 * from the port, fleeTarget solves the two axes separately, and glideTo carries out the moves.
 */
#include "window/MousePhobia.h"

#include <cmath>
#include <cstdlib>

#include "window/WindowGeometry.h"

namespace window {

namespace {
// One axis: the near edge goes to the pointer, or the window jumps over it at the screen edge.
int fleeAxis(int start, int size, int half, int offset, int pointer, int screenStart, int screenSize) {
    int next = start;
    // With start 100, size 100 and the pointer at 170, offset is 20 and next is 70, so the right
    // edge lands on the pointer.
    if (std::abs(offset) < half) next = offset > 0 ? start + offset - half : start + half + offset;
    if (next + size >= screenStart + screenSize) next = pointer - size;
    // Tested last, on the value the line above may have changed, so this side wins.
    if (next <= screenStart) next = pointer + size;
    return next;
}
}  // namespace

std::optional<QPoint> fleeTarget(WindowRect w, QPoint p, WindowRect screen) {
    const int hw = w.width / 2, hh = w.height / 2;
    // Truncated to whole pixels: a 100 by 100 window has radius 70, and a distance of 70.5 is
    // already outside.
    const double r = std::trunc(std::sqrt(double(hw) * hw + double(hh) * hh));
    const int dx = p.x() - (w.left + hw);
    const int dy = p.y() - (w.top + hh);
    const double d = std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (!(d < r)) return std::nullopt;
    return QPoint(fleeAxis(w.left, w.width, hw, dx, p.x(), screen.left, screen.width),
                  fleeAxis(w.top, w.height, hh, dy, p.y(), screen.top, screen.height));
}

bool mousePhobiaFlight(IWindowPort& port, const ClockOptions& options) {
    if (!options.MousePhobia || port.ctrlOrAltDown()) return false;
    const auto target = fleeTarget(port.geometry(), port.cursorPos(), port.screenFor(port.geometry()));
    if (!target) return false;
    glideTo(port, target->x(), target->y());
    return true;
}

QString mousePhobiaNotice() {
    return QStringLiteral(
        "You are entered in Mousephobia Mode.\nFor use Normal (Fearlessness) Mode please use mouse with Ctrl key!");
}

}  // namespace window

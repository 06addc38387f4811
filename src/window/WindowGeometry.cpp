#include "window/WindowGeometry.h"

#include <cstdlib>

namespace window {

QPoint clampToScreen(WindowRect w, WindowRect screen) {
    int left = w.left, top = w.top;
    if (left + w.width > screen.width - 1) left = screen.width - w.width - 1;
    if (left < 1) left = 1;
    if (top + w.height > screen.height - 1) top = screen.height - w.height - 1;
    if (top < 1) top = 1;
    return {left, top};
}

QPoint snapToWorkArea(WindowRect w, WindowRect area, int distance) {
    int left = w.left, top = w.top;
    if (std::abs(w.left - area.left) <= distance)
        left = area.left;
    else if (std::abs(w.right() - area.right()) <= distance)
        left = area.right() - w.width;
    if (std::abs(w.top - area.top) <= distance)
        top = area.top;
    else if (std::abs(w.bottom() - area.bottom()) <= distance)
        top = area.bottom() - w.height;
    return {left, top};
}

void moveSnapped(IWindowPort& port, int left, int top) {
    WindowRect r = port.geometry();
    r.left = left;
    r.top = top;
    const QPoint p = snapToWorkArea(r, port.workArea());
    port.move(p.x(), p.y());
}

void keepOnScreen(IWindowPort& port) {
    const WindowRect r = port.geometry();
    const QPoint p = clampToScreen(r, port.screenRect());
    if (p.x() != r.left || p.y() != r.top) moveSnapped(port, p.x(), p.y());
}

std::array<QPoint, kGlideSteps> glidePath(int left, int top, int targetLeft, int targetTop) {
    double l = left, t = top;
    const double dx = (targetLeft - l) * 0.05;
    const double dy = (targetTop - t) * 0.05;
    std::array<QPoint, kGlideSteps> path{};
    for (int i = 0; i < kGlideSteps; ++i) {
        const int d = i <= 10 ? 1 : i - 10;
        l += dx / d;
        t += dy / d;
        // Truncation toward zero, as the window's integer position takes it.
        path[static_cast<size_t>(i)] = QPoint(static_cast<int>(l + 0.5), static_cast<int>(t + 0.5));
    }
    return path;
}

void glideTo(IWindowPort& port, int targetLeft, int targetTop) {
    const WindowRect r = port.geometry();
    for (const QPoint& p : glidePath(r.left, r.top, targetLeft, targetTop)) moveSnapped(port, p.x(), p.y());
}

QSize zoomSize(int zoomIndex, QSize mask) {
    const int w = mask.width(), h = mask.height();
    switch (zoomIndex) {
        case 0: return {w / 2, h / 2};
        case 1: return {w * 2 / 3, h * 2 / 3};
        case 3: return {w * 3 / 2, h * 3 / 2};
        case 4: return {w * 2, h * 2};
        default: return mask;
    }
}

}  // namespace window

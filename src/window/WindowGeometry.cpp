#include "window/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace window {

QPoint clampToScreen(WindowRect w, WindowRect screen) {
    int left = w.left, top = w.top;
    if (left + w.width > screen.right() - 1) left = screen.right() - w.width - 1;
    if (left < screen.left + 1) left = screen.left + 1;
    if (top + w.height > screen.bottom() - 1) top = screen.bottom() - w.height - 1;
    if (top < screen.top + 1) top = screen.top + 1;
    return {left, top};
}

int screenHolding(WindowRect w, const std::vector<WindowRect>& screens, int primary) {
    const int cx = w.left + w.width / 2, cy = w.top + w.height / 2;
    for (size_t i = 0; i < screens.size(); ++i) {
        const WindowRect& s = screens[i];
        if (cx >= s.left && cx < s.right() && cy >= s.top && cy < s.bottom()) return static_cast<int>(i);
    }
    int best = primary;
    long long bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const WindowRect& s = screens[i];
        const long long dx = std::min(w.right(), s.right()) - std::max(w.left, s.left);
        const long long dy = std::min(w.bottom(), s.bottom()) - std::max(w.top, s.top);
        if (dx > 0 && dy > 0 && dx * dy > bestArea) {
            bestArea = dx * dy;
            best = static_cast<int>(i);
        }
    }
    return best;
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
    const QPoint p = snapToWorkArea(r, port.workAreaFor(r));
    port.move(p.x(), p.y());
}

void keepOnScreen(IWindowPort& port) { keepOnScreen(port, port.screenFor(port.geometry())); }

void keepOnScreen(IWindowPort& port, WindowRect screen) {
    const WindowRect r = port.geometry();
    const QPoint p = clampToScreen(r, screen);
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

/*
 * Works out window positions and sizes in whole pixels and passes the moves to the port. Moves end
 * in moveSnapped, so clamping and gliding come first and snapping has the last word. The zoom and
 * placement functions only compute and return; the port is not touched by them.
 */
#include "window/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace window {

QPoint clampToScreen(WindowRect w, WindowRect screen) {
    int left = w.left, top = w.top;
    // On a screen from 0 to 1000, a window 100 wide at 950 goes to 899. The left check follows, so
    // it decides when both edges cannot be kept.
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
        // The right and bottom bounds are exclusive, so a centre on the border of two adjoining
        // screens belongs to just one of them.
        if (cx >= s.left && cx < s.right() && cy >= s.top && cy < s.bottom()) return static_cast<int>(i);
    }
    int best = primary;
    long long bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const WindowRect& s = screens[i];
        const long long dx = std::min(w.right(), s.right()) - std::max(w.left, s.left);
        const long long dy = std::min(w.bottom(), s.bottom()) - std::max(w.top, s.top);
        // Both signs are tested because two negative extents would multiply to a positive area.
        // Equal areas keep the earlier screen.
        if (dx > 0 && dy > 0 && dx * dy > bestArea) {
            bestArea = dx * dy;
            best = static_cast<int>(i);
        }
    }
    return best;
}

QPoint snapToWorkArea(WindowRect w, WindowRect area, int distance) {
    int left = w.left, top = w.top;
    // The distance counts from either side, so a window 6 pixels past the edge is pulled back just
    // as one 6 pixels short of it is drawn on.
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
    // The work area is looked up for the new position, not the one the window is leaving.
    const QPoint p = snapToWorkArea(r, port.workAreaFor(r));
    port.move(p.x(), p.y());
}

void keepOnScreen(IWindowPort& port) { keepOnScreen(port, port.screenFor(port.geometry())); }

void keepOnScreen(IWindowPort& port, WindowRect screen) {
    const WindowRect r = port.geometry();
    const QPoint p = clampToScreen(r, screen);
    // The snap can undo the clamp's 1 pixel margin: where work area and screen both start at 0, a
    // left of 0 clamps to 1 and snaps back to 0.
    if (p.x() != r.left || p.y() != r.top) moveSnapped(port, p.x(), p.y());
}

std::array<QPoint, kGlideSteps> glidePath(int left, int top, int targetLeft, int targetTop) {
    // The running position keeps its fractions. Over a distance of 5 pixels a step is 0.25, which
    // would be lost if each point started from the rounded one before.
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
    // The path is fixed before the first move, so a snapped point does not shift the later ones.
    for (const QPoint& p : glidePath(r.left, r.top, targetLeft, targetTop)) moveSnapped(port, p.x(), p.y());
}

QSize zoomSize(int zoomIndex, QSize mask) {
    const int w = mask.width(), h = mask.height();
    switch (zoomIndex) {
        case 0: return {w / 2, h / 2};
        // Multiplying first matters in integers: 101 * 2 / 3 is 67, while 2 / 3 alone is 0.
        case 1: return {w * 2 / 3, h * 2 / 3};
        case 3: return {w * 3 / 2, h * 3 / 2};
        case 4: return {w * 2, h * 2};
        default: return mask;
    }
}

ShownZoom zoomWithin(int zoomIndex, QSize mask, QSize ceiling) {
    // No screen to measure: nothing to keep within.
    if (ceiling.isEmpty()) return {zoomIndex, zoomSize(zoomIndex, mask)};
    const auto fits = [&](QSize s) { return s.width() <= ceiling.width() && s.height() <= ceiling.height(); };
    // A 300 by 300 mask under a 500 by 400 ceiling, entry 4: 600 and 450 are too tall, so entry 2
    // is shown at 300.
    int zoom = zoomIndex;
    while (zoom > 0 && zoom <= 4 && !fits(zoomSize(zoom, mask))) --zoom;
    QSize size = zoomSize(zoom, mask);
    // Scaling a very thin face could round one side to 0, hence the minimum of 1 by 1.
    if (!fits(size)) size = size.scaled(ceiling, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return {zoom, size};
}

QPoint fitInto(WindowRect w, WindowRect area) {
    const int left = std::max(area.left, std::min(w.left, area.right() - w.width));
    const int top = std::max(area.top, std::min(w.top, area.bottom() - w.height));
    return {left, top};
}

QPoint placeBeside(WindowRect clock, QSize size, WindowRect area, int gap) {
    const int w = size.width(), h = size.height();
    // Level with the clock's top where it fits, beside it; centred on it below or above.
    const int besideTop = clock.top;
    const int aboveLeft = clock.left + (clock.width - w) / 2;
    const std::array<WindowRect, 4> sides{{
        {clock.right() + gap, besideTop, w, h},
        {clock.left - gap - w, besideTop, w, h},
        {aboveLeft, clock.bottom() + gap, w, h},
        {aboveLeft, clock.top - gap - h, w, h},
    }};
    for (const WindowRect& r : sides) {
        // A side has room when the window fits there across the clock's direction of it.
        const bool horizontal = &r == &sides[0] || &r == &sides[1];
        const bool room = horizontal ? r.left >= area.left && r.right() <= area.right()
                                     : r.top >= area.top && r.bottom() <= area.bottom();
        // Only the other axis can still shift here, so the window is not pushed back over the
        // clock.
        if (room) return fitInto(r, area);
    }
    // No side has room (a clock about as large as the screen): on its right, pushed back
    // into the area; the clock stands above it.
    return fitInto(sides[0], area);
}

}  // namespace window

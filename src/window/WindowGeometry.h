#pragma once
#include <QPoint>
#include <QSize>
#include <array>
#include <vector>

#include "platform/WindowPort.h"

// Where the clock window may go: clamping to the screen, snapping to the work area,
// gliding and zoom sizes. Pure arithmetic plus thin helpers that move a port.
namespace window {

constexpr int kSnapDistance = 10;
constexpr int kGlideSteps = 20;

// Where a drag may take the window, and the whole of keepOnScreen: at least 1 pixel from every edge of
// the screen; a window larger than the screen ends 1 pixel inside its left or top edge.
QPoint clampToScreen(WindowRect window, WindowRect screen);

// Which of `screens` holds `window`: the one with its centre, else the one it overlaps
// most, else `primary` (a window on a monitor that is gone).
int screenHolding(WindowRect window, const std::vector<WindowRect>& screens, int primary);

// An edge within kSnapDistance of the same edge of the work area lands on it
// (left before right, top before bottom).
QPoint snapToWorkArea(WindowRect window, WindowRect workArea, int distance = kSnapDistance);

// Every move that keeps the size goes through here, so drags, glides and
// keepOnScreen all snap like a window with the desktop's snapping would.
void moveSnapped(IWindowPort& port, int left, int top);

// Moves the window back inside the screen it is on (then snaps).
void keepOnScreen(IWindowPort& port);
// The same onto a given screen: a zoom keeps the window on the screen it grew on.
void keepOnScreen(IWindowPort& port, WindowRect screen);

// The twenty positions of a glide from (left, top) towards (targetLeft, targetTop).
// Twelve steps of 5 % and eight of 5 %/2 .. 5 %/9: it ends about 69 % of the way there.
std::array<QPoint, kGlideSteps> glidePath(int left, int top, int targetLeft, int targetTop);
// Makes the twenty moves at once, with no pause between them.
void glideTo(IWindowPort& port, int targetLeft, int targetTop);

// Where another window of the clock (its frame `size`) first stands: beside the clock, on
// its right, else its left, below or above, the first side with room in `workArea`; then
// wholly inside the area.
QPoint placeBeside(WindowRect clock, QSize size, WindowRect workArea, int gap = 8);
// The top-left that brings `window` wholly into `area` (a window larger than the area
// starts at its top-left corner).
QPoint fitInto(WindowRect window, WindowRect area);

// Face size for zoom entry 0..4 (50, 75 = two thirds, 100, 150, 200 %); the mask size for any other.
QSize zoomSize(int zoomIndex, QSize mask);

// The face's size and zoom entry on screen for the chosen entry: the largest entry up to it
// whose size lies within `ceiling` (the largest screen's work area); a face too large even at
// 50 % is that size scaled down to fit, keeping its shape. An empty ceiling (no screen) keeps
// the chosen entry.
struct ShownZoom {
    int zoom;
    QSize size;
};
ShownZoom zoomWithin(int zoomIndex, QSize mask, QSize ceiling);

}  // namespace window

#pragma once
#include "platform/WindowPort.h"

// Dragging the frameless clock by its face. Coordinates are those of the face control.
struct DragState {
    bool Dragging = false;
    int OriginX = 0;  // where the button went down, on the face
    int OriginY = 0;
};

namespace window {

// Any button starts a drag (the right one also opens the menu, elsewhere).
void dragMouseDown(DragState& drag, IWindowPort& port, int x, int y);

// A move of the pointer over the face. While dragging, the window follows so the
// pointer keeps its place on the face, stays on the screen and snaps.
// A move with no button held ends a drag whose release went elsewhere (a menu
// opened by the press takes the release), so the clock never sticks to the pointer.
// Returns whether the window moved.
bool dragMouseMove(DragState& drag, IWindowPort& port, int x, int y, bool buttonHeld);

void dragMouseUp(DragState& drag, IWindowPort& port);

}  // namespace window

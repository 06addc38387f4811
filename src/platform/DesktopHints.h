#pragma once

class QWindow;

// Hints that make a top-level window behave like a desktop gadget on an X11 desktop: no
// task-bar button, no pager entry, shown on every workspace. A no-op on other platforms
// (Wayland lets a program set none of this).
namespace DesktopHints {

// Call before the window is mapped (its show event) and it is mapped with the hints; on a
// mapped window the window manager is asked to add them.
void keepOffTaskbarOnAllWorkspaces(QWindow* window);

// Above the other windows or not. Before the map (the show event) the window's own state
// says it, which every window manager reads at the map; a mapped window asks the manager,
// which some (IceWM) do not grant.
void keepAbove(QWindow* window, bool above);

// No compositor shadow: a shadow of the rectangle around a shaped window shows as a square
// around the round clock. Sets _COMPTON_SHADOW = 0, which picom and its forks read.
void noCompositorShadow(QWindow* window);

// After an unmap: waits (at most `timeoutMs`) until the window manager has withdrawn the
// window, so that a new map is read afresh rather than raced by the manager's clean-up of
// the old one. Returns at once without a window manager.
void waitUntilWithdrawn(QWindow* window, int timeoutMs);

}  // namespace DesktopHints

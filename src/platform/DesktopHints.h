#pragma once

class QWindow;

// Hints that make a top-level window behave like a desktop gadget on an X11 desktop: no
// task-bar button, no pager entry, shown on every workspace. A no-op on other platforms
// (Wayland lets a program set none of this).
namespace DesktopHints {

// Call before the window is mapped (its show event) and it is mapped with the hints; on a
// mapped window the window manager is asked to add them.
void keepOffTaskbarOnAllWorkspaces(QWindow* window);

}  // namespace DesktopHints

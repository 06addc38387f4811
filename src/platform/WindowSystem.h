#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

struct xcb_connection_t;
class QWindow;

namespace WindowSystem {

// Qt's own connection to the X server; null on other platforms and without an application.
xcb_connection_t* x11Connection();

// The X atom of `name` (made when the server has none yet), and the root window of Qt's
// screen; 0 off X11.
uint32_t atom(const char* name);
uint32_t rootWindow();

// Sends what Qt has queued for the display server now. Qt's X11 backend buffers requests
// such as a window-opacity change and, under the GLib event loop, sends them only when the
// next X event arrives or the next frame is painted: a fade step would reach the screen a
// second late. Does nothing on other platforms.
void flush();

// Sends what is queued and waits until the display server has handled it: what was painted
// is then on the screen. Does nothing on other platforms.
void sync();

// Whether a compositing manager runs on the X display (it owns _NET_WM_CM_S<screen>): only
// then does a window's alpha channel blend with what lies behind it. False elsewhere.
bool compositorRunning();

// Cuts the native window to `rects`, given in the window's device pixels, through the X
// Shape extension: Qt's own mask is in its scaled coordinates and, at a fractional scale,
// rounds each rectangle's edges. False (nothing done) off X11 or without a native window.
bool setDeviceShape(QWindow* window, const std::vector<QRect>& rects);

}  // namespace WindowSystem

#pragma once

struct xcb_connection_t;

namespace WindowSystem {

// Qt's own connection to the X server; null on other platforms and without an application.
xcb_connection_t* x11Connection();

// Sends what Qt has queued for the display server now. Qt's X11 backend buffers requests
// such as a window-opacity change and, under the GLib event loop, sends them only when the
// next X event arrives or the next frame is painted: a fade step would reach the screen a
// second late. Does nothing on other platforms.
void flush();

// Sends what is queued and waits until the display server has handled it: what was painted
// is then on the screen. Does nothing on other platforms.
void sync();

}  // namespace WindowSystem

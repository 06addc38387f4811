/*
 * Talks to the X server over the connection Qt already holds, so requests made here queue in order
 * with Qt's own. Every function fetches that connection first and, when there is none, returns
 * zero or false or does nothing. Questions such as atoms and selection owners block for a round
 * trip, and their replies are freed here; shape changes are only queued.
 */
#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace WindowSystem {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

uint32_t atom(const char* name) {
    xcb_connection_t* c = x11Connection();
    if (!c) return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

uint32_t rootWindow() {
    xcb_connection_t* c = x11Connection();
    xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

void flush() {
    if (xcb_connection_t* c = x11Connection()) xcb_flush(c);
}

// The server handles a connection's requests in order, so the answer to this otherwise unneeded
// focus query proves the earlier ones are done.
void sync() {
    if (xcb_connection_t* c = x11Connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool compositorRunning() {
    xcb_connection_t* c = x11Connection();
    if (!c) return false;
    // The selections' atoms are asked for once per connection; the owner each time.
    static xcb_connection_t* known = nullptr;
    static std::vector<xcb_atom_t> selections;
    // Two screens give _NET_WM_CM_S0 and _NET_WM_CM_S1. The atoms are created if absent, so the
    // cached list still serves a compositor that starts later.
    if (known != c) {
        known = c;
        selections.clear();
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        for (int i = 0; i < screens; ++i) {
            const std::string name = "_NET_WM_CM_S" + std::to_string(i);
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
            if (atom && atom->atom != XCB_NONE) selections.push_back(atom->atom);
            std::free(atom);
        }
    }
    for (xcb_atom_t selection : selections) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        // A failed query counts as no owner.
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        if (owned) return true;
    }
    return false;
}

bool setDeviceShape(QWindow* window, const std::vector<QRect>& rects) {
    xcb_connection_t* c = x11Connection();
    // Checking handle() first matters: winId() would otherwise create the native window.
    if (!c || !window || !window->handle()) return false;
    std::vector<xcb_rectangle_t> out;
    out.reserve(rects.size());
    // X carries 16-bit positions and sizes, so larger values would wrap. The banded ordering
    // promised below requires rectangles sorted by y, then x, with those sharing rows equal in top
    // and height.
    for (const QRect& r : rects)
        out.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                       static_cast<uint16_t>(r.height())});
    // An empty list would hide the window whole; the caller hands at least one pixel.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                         static_cast<xcb_window_t>(window->winId()), 0, 0, static_cast<uint32_t>(out.size()), out.data());
    // True means the request was queued, not that the server accepted it.
    return true;
}

}  // namespace WindowSystem

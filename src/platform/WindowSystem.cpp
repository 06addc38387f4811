#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace WindowSystem {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void flush() {
    if (xcb_connection_t* c = x11Connection()) xcb_flush(c);
}

void sync() {
    if (xcb_connection_t* c = x11Connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace WindowSystem

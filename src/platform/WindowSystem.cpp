#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace WindowSystem {

void flush() {
    auto* app = qGuiApp;
    if (!app) return;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection()) xcb_flush(c);
}

void sync() {
    auto* app = qGuiApp;
    if (!app) return;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection())
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace WindowSystem

#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace WindowSystem {

void flush() {
    auto* app = qGuiApp;
    if (!app) return;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* c = x11->connection()) xcb_flush(c);
}

}  // namespace WindowSystem

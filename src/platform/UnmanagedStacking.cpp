/*
 * Keeps one window on top on X11 while no window manager runs. keepAbove() remembers the window
 * and, once, subscribes to the root's substructure events and installs the native event filter.
 * The filter picks out other windows that were mapped or placed directly above ours, and then
 * raises ours again if windowManagerRuns() says no. On other platforms x11() gives null and
 * nothing is watched or raised.
 */
#include "platform/UnmanagedStacking.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/WindowSystem.h"

namespace {
xcb_connection_t* x11() {
    return QGuiApplication::platformName() == QLatin1String("xcb") ? WindowSystem::x11Connection() : nullptr;
}

}  // namespace

UnmanagedStacking::UnmanagedStacking() = default;

UnmanagedStacking::~UnmanagedStacking() {
    if (watching_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void UnmanagedStacking::keepAbove(QWindow* window) {
    window_ = window;
    xcb_connection_t* c = x11();
    // Once watching, a further call only changes which window is kept above.
    if (!window || !c || watching_) return;
    // The root's other listeners (Qt's own) keep their events: ours is added to this
    // client's mask on the root.
    const xcb_window_t root = WindowSystem::rootWindow();
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    // Writing a mask replaces this client's whole mask, so without the current one nothing is
    // changed; watching_ stays false and a later call tries again.
    if (!a) return;
    const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(a);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watching_ = true;
}

bool UnmanagedStacking::windowManagerRuns() const {
    xcb_connection_t* c = x11();
    // Without X11 the answer is yes, which keeps callers from restacking.
    if (!c) return true;
    const xcb_atom_t check = WindowSystem::atom("_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, WindowSystem::rootWindow(), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // One 32-bit window id is asked for, so a property that is set gives 4 bytes and a missing one
    // 0.
    const bool runs = p && xcb_get_property_value_length(p) >= 4;
    std::free(p);
    return runs;
}

void UnmanagedStacking::raise() {
    xcb_connection_t* c = x11();
    if (!c || !window_ || !window_->isVisible()) return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, static_cast<xcb_window_t>(window_->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

bool UnmanagedStacking::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!window_ || eventType != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t own = static_cast<xcb_window_t>(window_->winId());
    // The top bit only marks events sent by another client; masking it off leaves the event type.
    switch (ev->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
            // Our own map is skipped, and so are override-redirect windows such as menus and
            // tooltips, which may cover the clock.
            if (map->event != WindowSystem::rootWindow() || map->window == own || map->override_redirect) return false;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // Another window raised to the top of the stack (its sibling below is the clock).
            const auto* conf = reinterpret_cast<const xcb_configure_notify_event_t*>(ev);
            // Our own raise() comes back as a configure event too; skipping it here keeps it from
            // causing another raise.
            if (conf->event != WindowSystem::rootWindow() || conf->window == own || conf->override_redirect ||
                conf->above_sibling != own)
                return false;
            break;
        }
        default:
            return false;
    }
    // Asked at the event rather than once: a window manager may start or end at any time.
    if (!windowManagerRuns()) raise();
    // False in every case, so Qt still handles the event itself.
    return false;
}

#include "platform/DesktopSession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply: an answer picked up without waiting

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/UnmanagedKeyboard.h"

namespace {

constexpr std::array<const char*, static_cast<size_t>(X11Atom::Count)> kAtomNames = {
    "WM_STATE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_STAYS_ON_TOP",
    "_NET_WM_DESKTOP",
    "_NET_WM_STATE_HIDDEN",
    "_NET_CURRENT_DESKTOP",
    "_NET_SUPPORTING_WM_CHECK",
    "_COMPTON_SHADOW",  // picom and its forks read it
    "_XROOTPMAP_ID",
    "ESETROOT_PMAP_ID",
    "_XSETROOT_ID",
};

// Client messages about our windows that Qt's X11 backend does not know and would log
// ("Unhandled client message") at every minimise and close: the requests a task bar or pager
// sends to the root about a window (they reach us because we watch the root's children),
// and a window manager's notice of a state change that WM_STATE carries as well (openbox).
// Qt handles _NET_ACTIVE_WINDOW itself and passes over _NET_WM_STATE and WM_CHANGE_STATE.
constexpr std::array<const char*, 8> kQuietMessageNames = {
    "_NET_CLOSE_WINDOW",
    "_NET_WM_DESKTOP",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_WM_MOVERESIZE",
    "_NET_RESTACK_WINDOW",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_WM_FULLSCREEN_MONITORS",
    "_KDE_WM_CHANGE_STATE",
};

xcb_connection_t* qtX11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t nativeId(QWindow* window) { return static_cast<xcb_window_t>(window->winId()); }

// Whether a window manager still manages the window: it marks it with WM_STATE (1 normal,
// 3 iconic) and deletes that or sets 0 (withdrawn) once it has let the window go.
bool managed(const xcb_get_property_reply_t* reply) {
    return reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 &&
           *static_cast<const uint32_t*>(xcb_get_property_value(reply)) != 0;
}

}  // namespace

// Asks for the window's WM_STATE until the manager has withdrawn it, each question sent
// without waiting and its answer picked up at a later turn of the event loop.
class DesktopSession::Withdrawal : public QObject {
public:
    Withdrawal(DesktopSession* session, xcb_window_t window, int timeoutMs, QObject* context, std::function<void()> then)
        : QObject(session), c_(session->x11Connection()), window_(window), wmState_(session->atom(X11Atom::WmState)),
          timeoutMs_(timeoutMs), context_(context), then_(std::move(then)) {
        clock_.start();
        ask();
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, &Withdrawal::step);
        timer_.start();
    }

    ~Withdrawal() override {
        if (asking_) xcb_discard_reply(c_, request_);
    }

    // The connection ends with the application: nothing is left to discard then.
    void abandon() { asking_ = false; }

private:
    void ask() {
        request_ = xcb_get_property(c_, 0, window_, wmState_, wmState_, 0, 2).sequence;
        xcb_flush(c_);
        asking_ = true;
    }

    void step() {
        if (!context_) return finish();
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c_, request_, &reply, &error)) {
            asking_ = false;
            const bool stillManaged = managed(static_cast<xcb_get_property_reply_t*>(reply));
            std::free(reply);
            std::free(error);  // a window that is gone is no longer managed
            if (!stillManaged) return finish();
            ask();
        }
        if (clock_.elapsed() >= timeoutMs_) finish();
    }

    void finish() {
        timer_.stop();
        deleteLater();
        std::function<void()> then = std::move(then_);
        then_ = nullptr;
        if (context_ && then) then();
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_atom_t wmState_;
    int timeoutMs_;
    QPointer<QObject> context_;
    std::function<void()> then_;
    QTimer timer_;
    QElapsedTimer clock_;
    unsigned int request_ = 0;
    bool asking_ = false;
};

DesktopSession& DesktopSession::instance() {
    static DesktopSession session;
    return session;
}

const char* DesktopSession::atomName(X11Atom a) { return kAtomNames[static_cast<size_t>(a)]; }

DesktopSession::DesktopSession() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        kind_ = Kind::Wayland;
    } else if (platform == QLatin1String("xcb") && (c_ = qtX11Connection())) {
        kind_ = Kind::X11;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
        internAtoms();
        keyboard_ = new UnmanagedKeyboard(c_, [this] { return windowManagerRuns(); }, this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

DesktopSession::~DesktopSession() {
    if (!c_) return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    else
        for (Withdrawal* w : findChildren<Withdrawal*>()) w->abandon();
}

void DesktopSession::internAtoms() {
    // Every question first, then every answer: one round trip in all.
    std::vector<std::string> names(kAtomNames.begin(), kAtomNames.end());
    names.insert(names.end(), kQuietMessageNames.begin(), kQuietMessageNames.end());
    const int screens = xcb_setup_roots_length(xcb_get_setup(c_));
    for (int i = 0; i < screens; ++i) names.push_back("_NET_WM_CM_S" + std::to_string(i));
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const std::string& name : names)
        cookies.push_back(xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str()));
    const xcb_get_window_attributes_cookie_t rootCookie = xcb_get_window_attributes(c_, root_);
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        if (i < atoms_.size())
            atoms_[i] = found;
        else if (i < atoms_.size() + kQuietMessageNames.size())
            quietMessages_.push_back(found);
        else if (found != XCB_ATOM_NONE)
            compositorSelections_.push_back(found);
    }
    // The root tells when a window manager comes or goes (a property change) and when another
    // window maps or rises (for the stacking without one). Its other listeners (Qt's own)
    // keep their events: ours are added to this client's mask.
    if (xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c_, rootCookie, nullptr)) {
        const uint32_t wanted = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const uint32_t mask = a->your_event_mask | wanted;
        if (mask != a->your_event_mask) xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        std::free(a);
    }
    xcb_flush(c_);
}

bool DesktopSession::windowManagerRuns() {
    if (kind_ != Kind::X11) return kind_ == Kind::Wayland;
    if (!windowManagerKnown_) askWindowManager();
    return windowManager_;
}

void DesktopSession::askWindowManager() {
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 0, 1), nullptr);
    windowManager_ = p && xcb_get_property_value_length(p) >= 4;
    std::free(p);
    windowManagerKnown_ = true;
}

void DesktopSession::askCompositor() {
    compositorRequests_.clear();
    for (xcb_atom_t selection : compositorSelections_)
        compositorRequests_.push_back(xcb_get_selection_owner(c_, selection).sequence);
    xcb_flush(c_);
    compositorAsked_.start();
}

bool DesktopSession::compositorRunning() {
    if (!c_) return false;
    if (compositorAsked_.isValid() && compositorAsked_.elapsed() < 1000) return compositor_;
    // A question older than a few seconds is asked afresh: its answer would be stale.
    if (!compositorAsked_.isValid() || compositorAsked_.elapsed() >= 3000) {
        for (unsigned int request : compositorRequests_) xcb_discard_reply(c_, request);
        askCompositor();
    }
    bool owned = false;
    for (unsigned int request : compositorRequests_) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c_, {request}, nullptr);
        owned = owned || (owner && owner->owner != XCB_NONE);
        std::free(owner);
    }
    compositor_ = owned;
    askCompositor();
    return compositor_;
}

void DesktopSession::prepareShow(QWindow* window, bool keepAbove) {
    if (!c_ || !window) return;
    const xcb_window_t w = nativeId(window);
    const xcb_atom_t netWmState = atom(X11Atom::NetWmState);
    const xcb_atom_t netWmDesktop = atom(X11Atom::NetWmDesktop);
    const xcb_atom_t layer[] = {atom(X11Atom::NetWmStateAbove), atom(X11Atom::NetWmStateStaysOnTop)};
    const uint32_t allWorkspaces = 0xFFFFFFFF;
    if (window->isVisible()) {
        // A mapped window asks the manager (EWMH), which some (IceWM) grant no change of layer.
        const auto askManager = [&](xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = type;
            ev.data.data32[0] = d0;
            ev.data.data32[1] = d1;
            ev.data.data32[2] = d2;
            ev.data.data32[3] = 1;  // from a normal application
            xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        };
        constexpr uint32_t remove = 0, add = 1;
        askManager(netWmState, add, atom(X11Atom::NetWmStateSkipTaskbar), atom(X11Atom::NetWmStateSkipPager));
        askManager(netWmState, add, atom(X11Atom::NetWmStateSticky), 0);
        askManager(netWmDesktop, allWorkspaces, 0, 0);
        askManager(netWmState, keepAbove ? add : remove, layer[0], layer[1]);
    } else {
        // Before the map the window's own properties are the request: every manager reads
        // them then. The manager drops _NET_WM_STATE when it withdraws a window and Qt adds
        // its own states to what is there when it maps, so the whole list is written anew.
        std::vector<xcb_atom_t> states = {atom(X11Atom::NetWmStateSkipTaskbar), atom(X11Atom::NetWmStateSkipPager),
                                          atom(X11Atom::NetWmStateSticky)};
        if (keepAbove) states.insert(states.end(), std::begin(layer), std::end(layer));
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1, &allWorkspaces);
    }
    // A shadow of the rectangle around a shaped window shows as a square around the round clock.
    const uint32_t none = 0;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom(X11Atom::ComptonShadow), XCB_ATOM_CARDINAL, 32, 1, &none);
    std::erase_if(gadgets_, [](const QPointer<QWindow>& g) { return g.isNull(); });
    if (!gadgetOf(w)) {
        gadgets_.emplace_back(window);
        if (keyboard_) keyboard_->follow(window);
    }
    // Already in a frame (shown again while managed): the frame is told now, else at the
    // reparenting.
    if (window->isVisible()) unshadowFrame(w);
    keepAboveUnmanaged(keepAbove ? window : nullptr);
    xcb_flush(c_);
}

bool DesktopSession::setDeviceShape(QWindow* window, const std::vector<QRect>& rects) {
    if (!c_ || !window || !window->handle()) return false;
    std::vector<xcb_rectangle_t> out;
    out.reserve(rects.size());
    for (const QRect& r : rects)
        out.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                       static_cast<uint16_t>(r.height())});
    // An empty list would hide the window whole; the caller hands at least one pixel.
    xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, nativeId(window), 0,
                         0, static_cast<uint32_t>(out.size()), out.data());
    return true;
}

bool DesktopSession::startSystemMove(QWindow* window) {
    return kind_ == Kind::Wayland && window && window->startSystemMove();
}

void DesktopSession::whenWithdrawn(QWindow* window, int timeoutMs, QObject* context, std::function<void()> then) {
    if (!c_ || !window || !window->handle()) {
        if (then) then();
        return;
    }
    new Withdrawal(this, nativeId(window), timeoutMs, context, std::move(then));
}

void DesktopSession::installNativeEventFilter(QAbstractNativeEventFilter* filter) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !filter) return;
    app->installNativeEventFilter(filter);
    // The filter installed last sees an event first: the session's own, which consumes
    // none of the root's events, goes in front again, so that a filter that keeps the root's events from Qt
    // keeps them from nobody else.
    if (c_) {
        app->removeNativeEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

void DesktopSession::flush() {
    if (c_) xcb_flush(c_);
}

void DesktopSession::sync() {
    if (c_) std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void DesktopSession::beep() {
    // Qt rings the X server's bell and has none elsewhere.
    if (!c_) return;
    xcb_bell(c_, 0);
    xcb_flush(c_);
}

void DesktopSession::keepAboveUnmanaged(QWindow* window) { keptAbove_ = window; }

QWindow* DesktopSession::gadgetOf(uint32_t window) const {
    for (const QPointer<QWindow>& g : gadgets_)
        if (g && g->handle() && nativeId(g) == window) return g;
    return nullptr;
}

void DesktopSession::unshadowFrame(uint32_t window) {
    // A reparenting window manager puts the window into a frame of its own, and a compositor
    // draws the shadow of that frame, the root's child, which by default is a square around
    // the round clock. The shadow hint is only a compositor's (no window manager reads it),
    // so the frame's stacking, focus and decorations stay the manager's.
    xcb_window_t w = window;
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        if (!tree) return;  // gone meanwhile
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root_ || parent == XCB_WINDOW_NONE) break;
        w = parent;
    }
    if (w == window) return;  // not in a frame: its own hint is set
    const uint32_t none = 0;
    // The manager may destroy its frame at any time: an error is dropped here rather than
    // reaching Qt's error log.
    xcb_discard_reply(c_, xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, atom(X11Atom::ComptonShadow),
                                                      XCB_ATOM_CARDINAL, 32, 1, &none)
                              .sequence);
    xcb_flush(c_);
}

void DesktopSession::raiseUnmanaged() {
    if (!keptAbove_ || !keptAbove_->isVisible()) return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, nativeId(keptAbove_), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c_);
}

bool DesktopSession::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    switch (ev->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
            return m->type != XCB_ATOM_NONE &&
                   std::find(quietMessages_.begin(), quietMessages_.end(), m->type) != quietMessages_.end();
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            if (p->window == root_ && p->atom == atom(X11Atom::NetSupportingWmCheck)) windowManagerKnown_ = false;
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
            if (!keptAbove_ || map->event != root_ || map->window == nativeId(keptAbove_) || map->override_redirect)
                return false;
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(ev);
            if (r->event == r->window && r->parent != root_ && gadgetOf(r->window)) unshadowFrame(r->window);
            return false;
        }
        case XCB_FOCUS_IN: {
            // Taken at a show or by a click: kept only while the pointer is on the window.
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(ev);
            if (keyboard_ && f->mode == XCB_NOTIFY_MODE_NORMAL && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                gadgetOf(f->event))
                keyboard_->focusTaken(f->event);
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // Another window raised to the top of the stack (its sibling below is ours).
            const auto* conf = reinterpret_cast<const xcb_configure_notify_event_t*>(ev);
            if (!keptAbove_ || conf->event != root_ || conf->window == nativeId(keptAbove_) ||
                conf->override_redirect || conf->above_sibling != nativeId(keptAbove_))
                return false;
            break;
        }
        default:
            return false;
    }
    // Popups and tooltips (override-redirect) stay above it; a managed-looking window that
    // comes up would cover it where no window manager keeps it above.
    if (!windowManagerRuns()) raiseUnmanaged();
    return false;
}

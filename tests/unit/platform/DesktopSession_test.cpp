#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QObject>
#include <QRasterWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/DesktopSession.h"

// Without a window system (the offscreen platform of the unit tests) the session is neither
// X11 nor Wayland, and every piece of window work does nothing and waits for nothing.
TEST(DesktopSession, OffscreenIsNoWindowSystemAndDoesNothing) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "runs offscreen";
    DesktopSession& session = DesktopSession::instance();
    EXPECT_EQ(&session, &DesktopSession::instance());
    EXPECT_EQ(session.kind(), IDesktopSession::Kind::Other);
    EXPECT_FALSE(session.isX11());
    EXPECT_FALSE(session.isWayland());
    EXPECT_FALSE(session.cutsShapeAtDevicePixels());
    EXPECT_FALSE(session.windowManagerRuns());
    EXPECT_FALSE(session.compositorRunning());
    EXPECT_EQ(session.x11Connection(), nullptr);
    EXPECT_EQ(session.atom(X11Atom::NetWmState), 0u);

    QRasterWindow window;
    window.resize(20, 20);
    window.show();
    session.prepareShow(&window, true);
    EXPECT_FALSE(session.setDeviceShape(&window, {QRect(0, 0, 1, 1)}));
    EXPECT_FALSE(session.startSystemMove(&window));
    // Nothing to wait for: it goes on at once.
    bool went = false;
    QObject context;
    session.whenWithdrawn(&window, 500, &context, [&] { went = true; });
    EXPECT_TRUE(went);
    session.flush();
    session.sync();
    session.beep();
}

// Each cached atom has a name of its own.
TEST(DesktopSession, EveryAtomHasItsOwnName) {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(X11Atom::Count); ++i) {
        const char* name = DesktopSession::atomName(static_cast<X11Atom>(i));
        ASSERT_NE(name, nullptr) << i;
        ASSERT_GT(std::strlen(name), 0u) << i;
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// The rest runs on a real X server only (tests/e2e/test_desktop_session_x11.py starts one);
// a connection of the test's own stands for a window manager and a compositor.
namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

class X11Peer {
public:
    X11Peer() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c_);
    }
    ~X11Peer() { xcb_disconnect(c_); }

    xcb_atom_t atom(const char* name, bool onlyIfExists = false) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    void setCardinal(xcb_window_t w, const char* name, xcb_atom_t type, uint32_t value) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom(name), type, 32, 1, &value);
        handled();
    }
    void remove(xcb_window_t w, const char* name) {
        xcb_delete_property(c_, w, atom(name));
        handled();
    }
    // Waits until the server has handled this connection's requests: only then does
    // another client's read see them, whichever order the server takes the clients in.
    void handled() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    std::vector<uint32_t> property(xcb_window_t w, const char* name) {
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom(name), XCB_ATOM_ANY, 0, 64), nullptr));
        if (!r || r->format != 32) return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
        return {data, data + xcb_get_property_value_length(r.get()) / 4};
    }
    void ownSelection(const char* name, bool own) {
        xcb_set_selection_owner(c_, own ? window_ : XCB_NONE, atom(name), XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    xcb_window_t root() const { return root_; }
    xcb_window_t window() const { return window_; }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_window_t window_;
};

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

// Every atom is interned once, the same as the server's, and asked again for nothing.
TEST(DesktopSessionOnX11, InternsEveryAtomOnceAsTheServerKnowsIt) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    DesktopSession& session = DesktopSession::instance();
    ASSERT_TRUE(session.isX11());
    ASSERT_NE(session.x11Connection(), nullptr);
    X11Peer peer;
    EXPECT_EQ(session.rootWindow(), peer.root());
    for (int i = 0; i < static_cast<int>(X11Atom::Count); ++i) {
        const auto a = static_cast<X11Atom>(i);
        SCOPED_TRACE(DesktopSession::atomName(a));
        EXPECT_NE(session.atom(a), 0u);
        EXPECT_EQ(session.atom(a), peer.atom(DesktopSession::atomName(a), true));
    }
}

// A window manager that comes or goes is seen by the root's property; a compositor by the
// owner of its selection, within about a second.
TEST(DesktopSessionOnX11, FollowsAWindowManagerAndACompositorThatComeAndGo) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    DesktopSession& session = DesktopSession::instance();
    X11Peer peer;
    const bool managed = !peer.property(peer.root(), "_NET_SUPPORTING_WM_CHECK").empty();
    if (managed) GTEST_SKIP() << "a window manager runs";
    EXPECT_FALSE(session.windowManagerRuns());
    peer.setCardinal(peer.root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, peer.window());
    EXPECT_TRUE(waitUntil([&] { return session.windowManagerRuns(); }));
    peer.remove(peer.root(), "_NET_SUPPORTING_WM_CHECK");
    EXPECT_TRUE(waitUntil([&] { return !session.windowManagerRuns(); }));

    const bool composited = session.compositorRunning();
    peer.ownSelection("_NET_WM_CM_S0", !composited);
    EXPECT_TRUE(waitUntil([&] { return session.compositorRunning() != composited; }, 10000));
    peer.ownSelection("_NET_WM_CM_S0", composited);
    EXPECT_TRUE(waitUntil([&] { return session.compositorRunning() == composited; }, 10000));
}

// A native window of the application's, made but never mapped.
struct UnmappedWindow {
    QRasterWindow window;
    xcb_window_t id;
    UnmappedWindow() {
        window.resize(20, 20);
        window.create();
        id = static_cast<xcb_window_t>(window.winId());
    }
};

// Before the map the hints are the window's own properties, the whole list written anew: a
// state the clock no longer wants is gone.
TEST(DesktopSessionOnX11, TheHintsBeforeTheMapAreTheWindowsProperties) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    DesktopSession& session = DesktopSession::instance();
    X11Peer peer;
    UnmappedWindow unmapped;
    QRasterWindow& window = unmapped.window;
    const xcb_window_t w = unmapped.id;
    const xcb_atom_t skipTaskbar = peer.atom("_NET_WM_STATE_SKIP_TASKBAR"), skipPager = peer.atom("_NET_WM_STATE_SKIP_PAGER"),
                     sticky = peer.atom("_NET_WM_STATE_STICKY"), above = peer.atom("_NET_WM_STATE_ABOVE"),
                     staysOnTop = peer.atom("_NET_WM_STATE_STAYS_ON_TOP");
    struct Case {
        bool keepAbove;
        std::vector<uint32_t> states;
    };
    for (const Case& c : {Case{true, {skipTaskbar, skipPager, sticky, above, staysOnTop}},
                          Case{false, {skipTaskbar, skipPager, sticky}}}) {
        SCOPED_TRACE(c.keepAbove ? "kept above" : "not kept above");
        session.prepareShow(&window, c.keepAbove);
        session.sync();
        EXPECT_EQ(peer.property(w, "_NET_WM_STATE"), c.states);
        EXPECT_EQ(peer.property(w, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFF});
        EXPECT_EQ(peer.property(w, "_COMPTON_SHADOW"), std::vector<uint32_t>{0});
    }
}

// The wait for the window manager to let a window go runs from the event loop: it goes on
// once WM_STATE is gone or withdrawn, at the ceiling if it never is, never once its context
// is gone.
TEST(DesktopSessionOnX11, TheWaitForTheWithdrawalNeverBlocks) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    DesktopSession& session = DesktopSession::instance();
    X11Peer peer;
    UnmappedWindow unmapped;
    QRasterWindow& window = unmapped.window;
    const xcb_window_t w = unmapped.id;
    const xcb_atom_t wmState = peer.atom("WM_STATE");
    QObject context;

    // Still managed (normal state) until the "window manager" withdraws it (state 0).
    peer.setCardinal(w, "WM_STATE", wmState, 1);
    int went = 0;
    session.whenWithdrawn(&window, 60000, &context, [&] { ++went; });
    EXPECT_EQ(went, 0) << "waited on the GUI thread";
    EXPECT_FALSE(waitUntil([&] { return went > 0; }, 200));
    peer.setCardinal(w, "WM_STATE", wmState, 0);
    EXPECT_TRUE(waitUntil([&] { return went > 0; }));

    // Never withdrawn: it goes on at the ceiling.
    peer.setCardinal(w, "WM_STATE", wmState, 1);
    went = 0;
    session.whenWithdrawn(&window, 300, &context, [&] { ++went; });
    EXPECT_EQ(went, 0);
    EXPECT_TRUE(waitUntil([&] { return went > 0; }));

    // Its context is gone before the withdrawal: nothing runs.
    went = 0;
    {
        QObject shortLived;
        session.whenWithdrawn(&window, 60000, &shortLived, [&] { ++went; });
    }
    peer.remove(w, "WM_STATE");
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(went, 0);

    // Not managed at all: it goes on at the first answer, still from the event loop.
    session.whenWithdrawn(&window, 60000, &context, [&] { ++went; });
    EXPECT_EQ(went, 0);
    EXPECT_TRUE(waitUntil([&] { return went == 1; }));
}

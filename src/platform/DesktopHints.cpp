/*
 * Sets window hints by speaking to the X server over xcb. Each public function gets the connection
 * and window id from x11Window() and returns at once when there is no connection. The state hints
 * then take one of two paths: a mapped window has its wish sent to the window manager as a client
 * message, while an unmapped one has its properties rewritten. The functions that change something
 * end with a flush, as xcb otherwise keeps requests in its buffer. Waiting for a withdrawal
 * instead polls a property and blocks.
 */
#include "platform/DesktopHints.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/WindowSystem.h"

namespace {

bool isMapped(xcb_connection_t* c, xcb_window_t w) {
    // Waits for the server's answer. A failed request gives a null reply and counts as not mapped;
    // a mapped window under an unmapped parent counts as mapped.
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool mapped = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    return mapped;
}

// The atoms already in _NET_WM_STATE: Qt merges its own into them when it maps the window.
std::vector<xcb_atom_t> currentStates(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmState) {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
    // A property that was never set comes back with type None, which leaves the list empty.
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

void setStates(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmState, const std::vector<xcb_atom_t>& states) {
    // Replaces the whole list, so states to be kept must already be in `states`.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

// A request of a client to the window manager about its mapped window (EWMH).
void askWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2) {
    const xcb_window_t root = WindowSystem::rootWindow();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = 1;  // from a normal application
    // Sent to the root with the substructure masks, because the window manager is the client that
    // selects redirection there; `ev.window` tells it which window is meant.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

// The connection and id of a window on X11; no connection on other platforms.
std::pair<xcb_connection_t*, xcb_window_t> x11Window(QWindow* window) {
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return {nullptr, XCB_WINDOW_NONE};
    xcb_connection_t* c = WindowSystem::x11Connection();
    // winId() creates the native window if there is none yet, so the id can be used before the
    // first show.
    return {c, c ? static_cast<xcb_window_t>(window->winId()) : xcb_window_t(XCB_WINDOW_NONE)};
}

}  // namespace

namespace DesktopHints {

void keepOffTaskbarOnAllWorkspaces(QWindow* window) {
    const auto [c, w] = x11Window(window);
    if (!c) return;
    const xcb_atom_t netWmState = WindowSystem::atom("_NET_WM_STATE");
    const xcb_atom_t netWmDesktop = WindowSystem::atom("_NET_WM_DESKTOP");
    const xcb_atom_t wanted[] = {WindowSystem::atom("_NET_WM_STATE_SKIP_TASKBAR"), WindowSystem::atom("_NET_WM_STATE_SKIP_PAGER"),
                                 WindowSystem::atom("_NET_WM_STATE_STICKY")};
    // EWMH's value for a window that is on all desktops.
    const uint32_t allWorkspaces = 0xFFFFFFFF;

    if (isMapped(c, w)) {
        constexpr uint32_t add = 1;
        // One _NET_WM_STATE message carries at most two states, so the third goes in a message of
        // its own with 0 in the second place.
        askWindowManager(c, w, netWmState, add, wanted[0], wanted[1]);
        askWindowManager(c, w, netWmState, add, wanted[2], 0);
        askWindowManager(c, w, netWmDesktop, allWorkspaces, 0, 0);
    } else {
        // Before the map the window's own properties are the request (the manager reads them then).
        std::vector<xcb_atom_t> states = currentStates(c, w, netWmState);
        // Adds only what is missing and skips atoms that came back as none; states already set by
        // others stay.
        for (xcb_atom_t a : wanted)
            if (a != XCB_ATOM_NONE && std::find(states.begin(), states.end(), a) == states.end()) states.push_back(a);
        setStates(c, w, netWmState, states);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1, &allWorkspaces);
    }
    xcb_flush(c);
}

void keepAbove(QWindow* window, bool above) {
    const auto [c, w] = x11Window(window);
    if (!c) return;
    const xcb_atom_t netWmState = WindowSystem::atom("_NET_WM_STATE");
    const xcb_atom_t layer[] = {WindowSystem::atom("_NET_WM_STATE_ABOVE"), WindowSystem::atom("_NET_WM_STATE_STAYS_ON_TOP")};
    if (isMapped(c, w)) {
        // The action is 1 to add and 0 to remove, applied to both atoms in one message.
        askWindowManager(c, w, netWmState, above ? 1 : 0, layer[0], layer[1]);
    } else {
        std::vector<xcb_atom_t> states = currentStates(c, w, netWmState);
        for (xcb_atom_t a : layer) {
            // Removing first serves both cases: with `above` false the atom is gone, with it true
            // the atom stands in the list exactly once, even if it was there before.
            states.erase(std::remove(states.begin(), states.end(), a), states.end());
            if (above && a != XCB_ATOM_NONE) states.push_back(a);
        }
        setStates(c, w, netWmState, states);
    }
    xcb_flush(c);
}

void noCompositorShadow(QWindow* window) {
    const auto [c, w] = x11Window(window);
    if (!c) return;
    const uint32_t none = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, WindowSystem::atom("_COMPTON_SHADOW"), XCB_ATOM_CARDINAL, 32, 1, &none);
    xcb_flush(c);
}

// Blocks the calling thread, so no Qt events are handled by it meanwhile.
void waitUntilWithdrawn(QWindow* window, int timeoutMs) {
    const auto [c, w] = x11Window(window);
    if (!c) return;
    const xcb_atom_t wmState = WindowSystem::atom("WM_STATE");
    // A steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The manager marks a window it manages with WM_STATE (1 normal, 3 iconic) and deletes
    // it or sets 0 (withdrawn) once it has let the window go.
    for (;;) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr);
        bool managed = false;
        // Only the first of the two values read, the state, counts. A deleted property has length
        // 0 and a destroyed window gives no reply; both end the wait.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            managed = *static_cast<const uint32_t*>(xcb_get_property_value(reply)) != 0;
        std::free(reply);
        // Checked after the question, so a timeout of 0 still asks once. The pause keeps the loop
        // from flooding the server with round trips.
        if (!managed || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace DesktopHints

#pragma once
#include <xcb/xcb.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Which top-level windows the user sees on the workspace shown. A window manager may keep the
// windows of other workspaces, or minimised ones, mapped and viewable (mutter does), so being
// viewable is not enough. Each top-level's managed window (itself, or the one inside the
// manager's frame) is found once; its workspace and state are watched, so that a change is
// told by an event rather than asked for at every reading.
class X11WindowsShown {
public:
    struct Atoms {
        xcb_atom_t wmState = 0, netWmState = 0, netWmDesktop = 0, hidden = 0, currentDesktop = 0;
    };
    void setUp(xcb_connection_t* connection, xcb_window_t root, Atoms atoms);

    // For each of these viewable top-levels (bottom to top, ours left out): shown or not.
    // Windows no longer among `allTops` are forgotten first.
    std::vector<bool> shown(const std::vector<xcb_window_t>& viewableTops, const std::vector<xcb_window_t>& allTops);
    void forget(xcb_window_t top);
    // A property change that may change what is shown: the stack is to be read again.
    bool changesShown(const xcb_property_notify_event_t& event) const;

private:
    void findClients(const std::vector<xcb_window_t>& tops);
    void watchClient(xcb_window_t window);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    Atoms atoms_;
    // The window a window manager manages inside each top-level (its frame), or 0 where
    // there is none (the top-level itself is managed, or nobody manages it).
    std::unordered_map<xcb_window_t, xcb_window_t> clients_;
    std::unordered_set<xcb_window_t> watchedClients_;
};

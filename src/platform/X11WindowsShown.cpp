/*
 * Works out which top-level windows are on the workspace shown and not minimised. shown() drops
 * entries of vanished windows, lets findClients() look up the managed window of each new one, then
 * reads the properties that can hide it. findClients() also has watchClient() ask for property
 * events, and changesShown() picks out those that call for a new reading. clients_ and
 * watchedClients_ are shared by these steps, and setUp() must come first, as the requests go out
 * on its connection.
 */
#include "platform/X11WindowsShown.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/XcbReply.h"

void X11WindowsShown::setUp(xcb_connection_t* connection, xcb_window_t root, Atoms atoms) {
    c_ = connection;
    root_ = root;
    atoms_ = atoms;
}

// Either the inner window or the top-level itself may be the watched one, so both are taken out. A
// window that shows again afterwards is searched anew.
void X11WindowsShown::forget(xcb_window_t top) {
    const auto it = clients_.find(top);
    if (it != clients_.end()) {
        watchedClients_.erase(it->second);
        clients_.erase(it);
    }
    watchedClients_.erase(top);
}

bool X11WindowsShown::changesShown(const xcb_property_notify_event_t& e) const {
    // Another workspace shown, a window moved to one, minimised or restored.
    return e.window == root_ ? e.atom == atoms_.currentDesktop
                             : (e.atom == atoms_.netWmDesktop || e.atom == atoms_.netWmState || e.atom == atoms_.wmState) &&
                                   watchedClients_.count(e.window);
}

std::vector<bool> X11WindowsShown::shown(const std::vector<xcb_window_t>& viewableTops,
                                         const std::vector<xcb_window_t>& allTops) {
    // Compared with all top-levels, so one that is listed but not viewable keeps its entry and
    // needs no second search.
    for (auto it = clients_.begin(); it != clients_.end();) {
        const bool present = std::find(allTops.begin(), allTops.end(), it->first) != allTops.end();
        it = present ? std::next(it) : clients_.erase(it);
    }
    // This comes before the properties are asked for: a window is then already watched when its
    // values are read, and a later change brings an event instead of going unnoticed.
    findClients(viewableTops);
    // A watched window stays only while an entry leads to it, as the inner window or, where the
    // entry holds 0, as the top-level itself.
    std::erase_if(watchedClients_, [&](xcb_window_t watched) {
        return !std::any_of(clients_.begin(), clients_.end(), [&](const auto& entry) {
            return entry.second == watched || (entry.second == 0 && entry.first == watched);
        });
    });

    // Every question at once: the workspace shown, and each managed window's workspace and
    // states (an unset workspace or an unknown current one hides nothing).
    const auto cardinal = [&](xcb_window_t w, xcb_atom_t a) { return xcb_get_property(c_, 0, w, a, XCB_ATOM_CARDINAL, 0, 1); };
    const xcb_get_property_cookie_t current = cardinal(root_, atoms_.currentDesktop);
    struct Ask {
        size_t index;
        xcb_get_property_cookie_t desktop, state, wmState;
    };
    std::vector<Ask> asks;
    std::vector<bool> result(viewableTops.size(), true);
    for (size_t i = 0; i < viewableTops.size(); ++i) {
        const xcb_window_t top = viewableTops[i];
        const auto it = clients_.find(top);
        const xcb_window_t client = it == clients_.end() || !it->second ? top : it->second;
        asks.push_back({i, cardinal(client, atoms_.netWmDesktop),
                        xcb_get_property(c_, 0, client, atoms_.netWmState, XCB_ATOM_ATOM, 0, 64),
                        xcb_get_property(c_, 0, client, atoms_.wmState, atoms_.wmState, 0, 1)});
    }
    // False for a failed request, an unset property (format 0) or fewer than 4 bytes; `value` is
    // then left as it was, so callers test the result before using it.
    const auto firstValue = [](const xcb_get_property_reply_t* p, uint32_t& value) {
        if (!p || p->format != 32 || xcb_get_property_value_length(p) < 4) return false;
        std::memcpy(&value, xcb_get_property_value(p), 4);
        return true;
    };
    uint32_t shownDesktop = 0;
    XcbReply<xcb_get_property_reply_t> currentReply(xcb_get_property_reply(c_, current, nullptr));
    const bool workspaces = firstValue(currentReply.get(), shownDesktop);
    constexpr uint32_t kEveryDesktop = 0xFFFFFFFF, kIconic = 3;
    for (const Ask& ask : asks) {
        // All three replies are taken before any test, as xcb would otherwise keep holding the
        // uncollected ones.
        XcbReply<xcb_get_property_reply_t> desktop(xcb_get_property_reply(c_, ask.desktop, nullptr));
        XcbReply<xcb_get_property_reply_t> state(xcb_get_property_reply(c_, ask.state, nullptr));
        XcbReply<xcb_get_property_reply_t> wmState(xcb_get_property_reply(c_, ask.wmState, nullptr));
        uint32_t value = 0;
        // With workspace 1 shown, a window on 0 is hidden, while one on 1 or on 0xFFFFFFFF stays.
        if (workspaces && firstValue(desktop.get(), value) && value != kEveryDesktop && value != shownDesktop)
            result[ask.index] = false;
        if (firstValue(wmState.get(), value) && value == kIconic) result[ask.index] = false;
        if (state && state->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
            // The length is in bytes, so 8 bytes give 2 atoms.
            const int count = xcb_get_property_value_length(state.get()) / 4;
            if (atoms_.hidden && std::find(atoms, atoms + count, atoms_.hidden) != atoms + count) result[ask.index] = false;
        }
    }
    return result;
}

void X11WindowsShown::findClients(const std::vector<xcb_window_t>& tops) {
    // A managed window carries WM_STATE: the top-level itself, or a window inside the
    // manager's frame (one or two levels down). Each level is asked for every new top-level
    // at once; a top-level is searched once, when it first shows.
    struct Search {
        xcb_window_t top;
        std::vector<xcb_window_t> candidates;
    };
    std::vector<Search> searches;
    for (xcb_window_t top : tops)
        if (!clients_.count(top)) searches.push_back({top, {top}});
    // Depth 0 asks the top-levels themselves, 1 their children, 2 their grandchildren. Only
    // searches without a result go on to the next round.
    for (int depth = 0; depth < 3 && !searches.empty(); ++depth) {
        std::vector<std::vector<xcb_get_property_cookie_t>> states(searches.size());
        for (size_t i = 0; i < searches.size(); ++i)
            for (xcb_window_t w : searches[i].candidates)
                states[i].push_back(xcb_get_property(c_, 0, w, atoms_.wmState, atoms_.wmState, 0, 1));
        std::vector<Search> deeper;
        std::vector<std::vector<xcb_query_tree_cookie_t>> trees;
        for (size_t i = 0; i < searches.size(); ++i) {
            xcb_window_t client = 0;
            // The loop runs on after a match so that every reply is collected; the first candidate
            // with the property wins.
            for (size_t k = 0; k < searches[i].candidates.size(); ++k) {
                XcbReply<xcb_get_property_reply_t> p(xcb_get_property_reply(c_, states[i][k], nullptr));
                if (!client && p && p->type == atoms_.wmState) client = searches[i].candidates[k];
            }
            if (client || depth == 2) {
                // 0 is stored both when the top-level is the managed window and when none was
                // found by depth 2. Storing the failure too keeps the search from being repeated
                // at each reading.
                clients_[searches[i].top] = client == searches[i].top ? 0 : client;
                if (client && client != searches[i].top) watchClient(client);
                continue;
            }
            // `trees` and `deeper` grow together, so index i means the same top-level in both
            // below.
            trees.emplace_back();
            for (xcb_window_t w : searches[i].candidates) trees.back().push_back(xcb_query_tree(c_, w));
            deeper.push_back({searches[i].top, {}});
        }
        for (size_t i = 0; i < deeper.size(); ++i)
            for (const xcb_query_tree_cookie_t& cookie : trees[i]) {
                XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, cookie, nullptr));
                if (!tree) continue;
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                deeper[i].candidates.insert(deeper[i].candidates.end(), children,
                                            children + xcb_query_tree_children_length(tree.get()));
            }
        // A frame without a managed window inside (a panel's, a compositor's) counts as shown.
        for (Search& search : deeper)
            if (search.candidates.empty()) clients_[search.top] = 0;
        std::erase_if(deeper, [](const Search& search) { return search.candidates.empty(); });
        searches = std::move(deeper);
    }
    // A top-level that carries WM_STATE itself is watched too.
    for (xcb_window_t top : tops)
        if (clients_.count(top) && clients_[top] == 0) watchClient(top);
}

// Called again for known top-levels at each reading; the set lets only the first call reach the
// server.
void X11WindowsShown::watchClient(xcb_window_t window) {
    // Its workspace or state changes without any change of the stack. The mask is this
    // connection's, which Qt shares for its own windows: ours is added to it.
    if (!watchedClients_.insert(window).second) return;
    XcbReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    if (!a || (a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) return;
    const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window may be gone by now. The checked request with its reply discarded drops such an
    // error instead of passing it to the shared event queue.
    xcb_discard_reply(c_, xcb_change_window_attributes_checked(c_, window, XCB_CW_EVENT_MASK, &mask).sequence);
}

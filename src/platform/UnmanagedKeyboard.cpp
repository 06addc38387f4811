#include "platform/UnmanagedKeyboard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

#include "platform/XcbReply.h"

UnmanagedKeyboard::UnmanagedKeyboard(xcb_connection_t* connection, std::function<bool()> managerRuns, QObject* parent)
    : QObject(parent), c_(connection), managerRuns_(std::move(managerRuns)) {}

void UnmanagedKeyboard::follow(QWindow* window) { window->installEventFilter(this); }

void UnmanagedKeyboard::focusTaken(uint32_t window) {
    if (!managerRuns_()) giveBack(window, false);
}

bool UnmanagedKeyboard::eventFilter(QObject* watched, QEvent* event) {
    // Qt reads the pointer's crossings through the X input extension; its leave is the one
    // to follow.
    if (event->type() == QEvent::Leave) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->handle() && !managerRuns_()) giveBack(static_cast<uint32_t>(window->winId()), true);
    }
    return false;
}

void UnmanagedKeyboard::giveBack(uint32_t window, bool evenUnderPointer) {
    // Not while a menu of ours is open: the pointer left the clock for it, and a focus taken
    // from the program closes it.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::any_of(windows.begin(), windows.end(),
                    [](const QWindow* w) { return w->isVisible() && w->type() == Qt::Popup; }))
        return;
    // Every question first: one round trip.
    const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(c_);
    const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(c_, window);
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(c_, window);
    const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c_, focusCookie, nullptr));
    const XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c_, pointerCookie, nullptr));
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, geometryCookie, nullptr));
    if (!focus || focus->focus != window) return;  // not ours to give
    // The pointer's place relative to the window; a shaped window's corners count as on it.
    const bool underPointer = pointer && geometry && pointer->same_screen && pointer->win_x >= 0 &&
                              pointer->win_y >= 0 && pointer->win_x < geometry->width &&
                              pointer->win_y < geometry->height;
    if (underPointer && !evenUnderPointer) return;
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    xcb_flush(c_);
}

#pragma once
#include <QObject>
#include <cstdint>
#include <functional>

struct xcb_connection_t;
class QWindow;

// Without a window manager nobody moves the keyboard's focus: a click into another window
// would leave it on the clock. The clock keeps it only while the pointer is on it (or after a
// click on it) and gives it back to the window under the pointer (PointerRoot, the X
// server's own default) when the pointer leaves, or when it gets it with the pointer elsewhere
// (a start, the end of a dialog).
class UnmanagedKeyboard : public QObject {
public:
    // `managerRuns`: whether a window manager runs now (then this does nothing).
    UnmanagedKeyboard(xcb_connection_t* connection, std::function<bool()> managerRuns, QObject* parent = nullptr);

    // Follows the window's pointer leaves.
    void follow(QWindow* window);
    // The window got the focus (a normal focus-in not caused by the pointer).
    void focusTaken(uint32_t window);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void giveBack(uint32_t window, bool evenUnderPointer);

    xcb_connection_t* c_;
    std::function<bool()> managerRuns_;
};

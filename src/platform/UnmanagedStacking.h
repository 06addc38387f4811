#pragma once
#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWindow;

// Keeps a window above the others on an X11 display that no window manager runs: there
// nobody reads _NET_WM_STATE_ABOVE, and every window mapped or raised later would cover it.
// The window is raised again whenever another managed-looking (not override-redirect) window
// comes up; popups and tooltips, which are override-redirect, stay above it. Does nothing
// while a window manager runs, and on other platforms.
class UnmanagedStacking : public QAbstractNativeEventFilter {
public:
    UnmanagedStacking();
    ~UnmanagedStacking() override;
    UnmanagedStacking(const UnmanagedStacking&) = delete;
    UnmanagedStacking& operator=(const UnmanagedStacking&) = delete;

    // The window to keep above, or null to stop.
    void keepAbove(QWindow* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool windowManagerRuns() const;
    void raise();

    QPointer<QWindow> window_;
    bool watching_ = false;
};

#pragma once
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;
class QWindow;
class UnmanagedKeyboard;

// What the desktop session is and the window work that depends on it. The user interface
// asks this and never the platform's name or a native connection; tests hand in a fake.
class IDesktopSession {
public:
    enum class Kind { Other, X11, Wayland };

    virtual ~IDesktopSession() = default;

    virtual Kind kind() const = 0;
    bool isX11() const { return kind() == Kind::X11; }
    bool isWayland() const { return kind() == Kind::Wayland; }

    // An X11 window manager announces itself on the root (_NET_SUPPORTING_WM_CHECK); on
    // Wayland the compositor is the window manager. False on a platform without windows.
    virtual bool windowManagerRuns() = 0;
    // Whether an X11 compositing manager runs (it owns _NET_WM_CM_S<screen>): only then does
    // a window's alpha channel blend with what lies behind it. It may start or end at any
    // time; the answer is at most about a second old. False elsewhere.
    virtual bool compositorRunning() = 0;

    // Called before a top-level window maps (its show event): the desktop-gadget hints (no
    // task-bar button, no pager entry, every workspace, no compositor shadow, also on the
    // frame a window manager puts it in) and whether it is kept above the others, also where
    // no window manager runs; where none runs, the window keeps the keyboard only while the
    // pointer is on it. X11 only; the requests are sent without waiting for any answer.
    virtual void prepareShow(QWindow* window, bool keepAbove) = 0;
    // Cuts the native window to `rects` in its device pixels; false (nothing done) where the
    // platform has no such shape or the window no native window yet.
    virtual bool setDeviceShape(QWindow* window, const std::vector<QRect>& rects) = 0;
    // Whether the window's outline is cut by setDeviceShape rather than by Qt's own mask.
    bool cutsShapeAtDevicePixels() const { return isX11(); }
    // Where no program places its windows (Wayland): the compositor moves the window with
    // the pointer. False where the program moves its windows itself.
    virtual bool startSystemMove(QWindow* window) = 0;
    // After a hide: runs `then` once the window manager has let the window go (at most
    // `timeoutMs` later), so that a new map is read afresh rather than raced by the manager's
    // clean-up of the old one. Never blocks: `then` runs from the event loop, or at once
    // where nothing is to be waited for; not at all once `context` is gone.
    virtual void whenWithdrawn(QWindow* window, int timeoutMs, QObject* context, std::function<void()> then) = 0;

    // Sends what Qt has queued for the display server now. Qt's X11 backend buffers requests
    // such as a window-opacity change and, under the GLib event loop, sends them only when
    // the next X event arrives: a fade step would reach the screen a second late.
    virtual void flush() = 0;
    // Sends what is queued and waits until the display server has handled it: what was
    // painted is then on the screen.
    virtual void sync() = 0;
    // The desktop's bell.
    virtual void beep() = 0;
};

// The X atoms the platform layer uses, interned together once per connection.
enum class X11Atom {
    WmState,
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmStateSticky,
    NetWmStateAbove,
    NetWmStateStaysOnTop,
    NetWmDesktop,
    NetWmStateHidden,
    NetCurrentDesktop,
    NetSupportingWmCheck,
    ComptonShadow,
    XRootPmapId,
    ESetRootPmapId,
    XSetRootId,
    Count
};

// The session of this process's application, asked of Qt at its first use (after the
// application object exists). On X11 it interns every atom it needs in one round trip and
// watches the root for a window manager that comes or goes.
class DesktopSession : public QObject, public IDesktopSession, private QAbstractNativeEventFilter {
public:
    static DesktopSession& instance();

    ~DesktopSession() override;

    Kind kind() const override { return kind_; }
    bool windowManagerRuns() override;
    bool compositorRunning() override;
    void prepareShow(QWindow* window, bool keepAbove) override;
    bool setDeviceShape(QWindow* window, const std::vector<QRect>& rects) override;
    bool startSystemMove(QWindow* window) override;
    void whenWithdrawn(QWindow* window, int timeoutMs, QObject* context, std::function<void()> then) override;
    void flush() override;
    void sync() override;
    void beep() override;

    // For the platform layer's own X11 work: Qt's connection (null off X11), the root window
    // of Qt's screen and the cached atoms (0 off X11).
    xcb_connection_t* x11Connection() const { return c_; }
    uint32_t rootWindow() const { return root_; }
    uint32_t atom(X11Atom a) const { return atoms_[static_cast<size_t>(a)]; }
    static const char* atomName(X11Atom a);
    // Installs a native event filter of the platform layer's: it sees the events after the
    // session, which consumes only client messages about our windows that Qt would log as
    // unhandled.
    void installNativeEventFilter(QAbstractNativeEventFilter* filter);

private:
    DesktopSession();
    void internAtoms();
    void askWindowManager();
    void askCompositor();
    void keepAboveUnmanaged(QWindow* window);
    void raiseUnmanaged();
    QWindow* gadgetOf(uint32_t window) const;
    void unshadowFrame(uint32_t window);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    class Withdrawal;

    Kind kind_ = Kind::Other;
    xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0;
    std::array<uint32_t, static_cast<size_t>(X11Atom::Count)> atoms_{};
    std::vector<uint32_t> compositorSelections_;  // _NET_WM_CM_S<n>, one per screen
    std::vector<uint32_t> quietMessages_;         // client messages kept from Qt's log
    // Asked again only after the root's _NET_SUPPORTING_WM_CHECK changes.
    bool windowManagerKnown_ = false;
    bool windowManager_ = false;
    // The owners of the compositor selections are asked at most once a second; the answer
    // is collected at the next ask, when it has long arrived.
    bool compositor_ = false;
    std::vector<unsigned int> compositorRequests_;
    QElapsedTimer compositorAsked_;
    // Without a window manager nobody keeps the window above: it is raised again whenever
    // another window comes up.
    QPointer<QWindow> keptAbove_;
    // The windows prepared as desktop gadgets (the clock).
    std::vector<QPointer<QWindow>> gadgets_;
    UnmanagedKeyboard* keyboard_ = nullptr;  // X11 only
};

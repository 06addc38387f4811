#pragma once
#include <QRect>
#include <QWidget>

#include "platform/Bitmap24.h"
#include "platform/WindowPort.h"

class FaceView;
class IDesktopSession;

// The clock's window: frameless, above the others, no task-bar button, in the shape of its
// face. It shows the faces it is handed and is the port through which the window logic
// moves, sizes and fades it. Everything it is asked to do comes from ClockController.
class ClockWindow : public QWidget, public IWindowPort {
    Q_OBJECT
public:
    // `session` is the desktop session's (DesktopSession::instance()) unless a test hands in another.
    explicit ClockWindow(QWidget* parent = nullptr, IDesktopSession* session = nullptr);
    ~ClockWindow() override;

    FaceView* faceView() const { return faceView_; }
    IDesktopSession& session() const { return session_; }

    // A hide or show by anyone cancels a re-map of the window that waits (setStayOnTop).
    void setVisible(bool visible) override;

    // IWindowPort
    WindowRect geometry() const override;
    void move(int left, int top) override;
    void resizeFace(int width, int height) override;
    void setOpacity(int alpha) override;
    int opacity() const override;
    void setStayOnTop(bool on) override;
    // On a platform where no program places its windows (Wayland), asks the compositor to
    // move the window with the pointer; false where the program moves it itself.
    bool startCompositorMove();
    // Above the program's other windows: raised where the program stacks its windows, shown
    // anew where only the compositor does (Wayland puts a window it newly maps on top).
    void comeToFront();
    void present(const Bitmap24& face) override;
    WindowRect screenFor(const WindowRect& r) const override;
    WindowRect workAreaFor(const WindowRect& r) const override;
    QPoint cursorPos() const override;
    bool ctrlOrAltDown() const override;
    void setMoveCursor(bool on) override;

signals:
    // The shown window is about to move or grow from `from` to `to` (screen coordinates).
    void aboutToCover(const QRect& from, const QRect& to);
    // A right click on the face, the Menu key or Shift+F10.
    void menuRequested(QPoint screenPos);
    // The window manager asked to close the clock.
    void closeRequested();
    // The window stands somewhere else (moved by the clock, the user or the window manager).
    void moved();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    IDesktopSession& session_;
    FaceView* faceView_;
    int opacity_ = 255;
    bool stayOnTop_ = true;
    // On X11 the clock keeps itself above the others (see setStayOnTop); elsewhere Qt does.
    bool ownStacking_ = false;
    // Counts every hide and show: a re-map that waits for the window manager goes on only
    // while nobody else has hidden or shown the window meanwhile.
    unsigned visibilityChanges_ = 0;
};

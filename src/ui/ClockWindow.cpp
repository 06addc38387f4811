#include "ui/ClockWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QWindow>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/Canvas.h"
#include "platform/DesktopSession.h"
#include "skins/MaskLoader.h"
#include "ui/AppIcons.h"
#include "ui/FaceView.h"
#include "window/WindowGeometry.h"

ClockWindow::ClockWindow(QWidget* parent, IDesktopSession* session)
    : QWidget(parent), session_(session ? *session : DesktopSession::instance()), faceView_(new FaceView(this, &session_)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvanta"));
    // A desktop gadget: no frame, above the others; no task-bar button (the tray is its
    // handle) comes from the desktop hints given at every show. A plain top-level rather than
    // a tool window: a compositor may treat a tool window as a passing one, and weston then
    // fails (and ends the session's XWayland) when a dialog of the clock names it as parent.
    ownStacking_ = session_.isX11();
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window | (ownStacking_ ? Qt::WindowFlags() : Qt::WindowStaysOnTopHint));
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Canvas::toQColor(kKeyColour));
    setPalette(pal);
    setAutoFillBackground(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    setWindowIcon(AppIcons::programIcon());

    if (session_.isWayland()) {
        // Native Wayland honours no window shape for the outline: the holes become
        // transparent pixels of a window with an alpha channel.
        setAttribute(Qt::WA_TranslucentBackground);
        faceView_->setHolesTransparent(true);
    } else if (ownStacking_ && session_.compositorRunning()) {
        // A compositor blends an alpha channel with the desktop: the outline's edge pixels
        // are then shown as much as the clock covers them, a smooth edge. The one-bit shape
        // still cuts the holes, so clicks there reach the desktop.
        setAttribute(Qt::WA_TranslucentBackground);
        faceView_->setHolesTransparent(true);
    }
    faceView_->move(0, 0);
    faceView_->resize(kFallbackMaskSize, kFallbackMaskSize);
    setFixedSize(kFallbackMaskSize, kFallbackMaskSize);
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::contextMenuEvent(QContextMenuEvent* e) {
    emit menuRequested(e->globalPos());
    e->accept();
}

void ClockWindow::keyPressEvent(QKeyEvent* e) {
    // Shift+F10 is the other key of a context menu; the menu opens over the face's middle.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
        emit menuRequested(mapToGlobal(rect().center()));
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ClockWindow::closeEvent(QCloseEvent* e) {
    // The window manager's close (Alt+F4, a task bar's Close) is the user's Exit: the
    // window stays until the program ends, so that nothing is left running without it.
    if (e->spontaneous()) {
        e->ignore();
        emit closeRequested();
        return;
    }
    e->accept();
}

void ClockWindow::showEvent(QShowEvent* e) {
    // A window manager drops these when the window is hidden (the tray icon hides it), so
    // they go on again before every show: no task-bar button, no pager entry, every workspace.
    session_.prepareShow(windowHandle(), stayOnTop_);
    faceView_->applyNativeShape();
    QWidget::showEvent(e);
}

WindowRect ClockWindow::geometry() const { return {x(), y(), width(), height()}; }

void ClockWindow::move(int left, int top) {
    // What the clock is about to cover is kept while it still shows.
    if (isVisible()) emit aboutToCover(QRect(x(), y(), width(), height()), QRect(left, top, width(), height()));
    QWidget::move(left, top);
    // A hidden window gets its move event only when it shows: the position is told now.
    emit moved();
}

void ClockWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    emit moved();
}

void ClockWindow::resizeFace(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (isVisible()) emit aboutToCover(QRect(x(), y(), width(), height()), QRect(x(), y(), w, h));
    faceView_->resize(w, h);
    setFixedSize(w, h);
}

void ClockWindow::setOpacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    setWindowOpacity(opacity_ / 255.0);
    // Each fade step reaches the screen now, not with the next face tick.
    session_.flush();
}

int ClockWindow::opacity() const { return opacity_; }

void ClockWindow::setStayOnTop(bool on) {
    if (on == stayOnTop_) return;
    stayOnTop_ = on;
    if (!ownStacking_) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) show();
        return;
    }
    // Qt's own flag would make the native window anew at the next show: a new window loses
    // the desktop hints and the lens's live source. The same window is mapped again instead,
    // with its new state, which every window manager reads at the map (some grant no change
    // of a mapped window's layer).
    // It is shown again once the window manager has let it go (the event loop runs meanwhile),
    // so that the new map is not raced by the manager's clean-up of the old one.
    if (isVisible()) {
        hide();
        const unsigned hidden = visibilityChanges_;
        session_.whenWithdrawn(windowHandle(), 500, this, [this, hidden] {
            if (visibilityChanges_ != hidden) return;
            show();
            raise();
        });
    }
}

void ClockWindow::setVisible(bool visible) {
    ++visibilityChanges_;
    QWidget::setVisible(visible);
}

bool ClockWindow::startCompositorMove() { return session_.startSystemMove(windowHandle()); }

void ClockWindow::comeToFront() {
    if (session_.isWayland() && isVisible()) {
        hide();
        show();
        return;
    }
    raise();
}

void ClockWindow::present(const Bitmap24& face) { faceView_->present(face); }

namespace {
WindowRect toWindowRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QScreen* screenHolding(const WindowRect& r) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<WindowRect> areas;
    int primary = 0;
    for (QScreen* s : screens) {
        if (s == QGuiApplication::primaryScreen()) primary = static_cast<int>(areas.size());
        areas.push_back(toWindowRect(s->geometry()));
    }
    const int i = window::screenHolding(r, areas, primary);
    return i >= 0 && i < screens.size() ? screens[i] : QGuiApplication::primaryScreen();
}
}  // namespace

WindowRect ClockWindow::screenFor(const WindowRect& r) const {
    QScreen* s = screenHolding(r);
    return s ? toWindowRect(s->geometry()) : WindowRect{0, 0, 1024, 768};
}

WindowRect ClockWindow::workAreaFor(const WindowRect& r) const {
    QScreen* s = screenHolding(r);
    return s ? toWindowRect(s->availableGeometry()) : screenFor(r);
}

QPoint ClockWindow::cursorPos() const { return QCursor::pos(); }

bool ClockWindow::ctrlOrAltDown() const {
    // Asked of the display server: the clock seldom has the keyboard focus.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return m.testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
}

void ClockWindow::setMoveCursor(bool on) {
    if (on)
        faceView_->setCursor(Qt::SizeAllCursor);
    else
        faceView_->unsetCursor();
}

#include "ui/ClockWindowBehaviour.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "ui/ClockWindow.h"
#include "ui/FaceTicker.h"
#include "ui/FaceView.h"
#include "window/MousePhobia.h"
#include "window/Transparency.h"
#include "window/WindowGeometry.h"

ClockWindowBehaviour::ClockWindowBehaviour(Parts parts, QObject* parent)
    : QObject(parent), parts_(parts), fade_(new window::AutoFade(parts.window, parts.model.options(), this)) {
    connect(&parts_.model, &ClockModel::optionsChanged, this, &ClockWindowBehaviour::followOptions);
    connect(&parts_.model, &ClockModel::clockPositionChanged, this, &ClockWindowBehaviour::followPosition);
    connect(&parts_.window, &ClockWindow::moved, this,
            [this] { parts_.model.setClockPosition(parts_.window.pos()); });
    connect(&parts_.layers, &LayerAnimator::mechTimerTicked, this, &ClockWindowBehaviour::fleeFromPointer);
    connect(&parts_.menu, &QMenu::aboutToHide, this, [this] { menuClosedAt_ = parts_.ticker.uptimeMs(); });

    const FaceView* face = parts_.window.faceView();
    connect(face, &FaceView::pressed, this, &ClockWindowBehaviour::onFacePressed);
    connect(face, &FaceView::moved, this, &ClockWindowBehaviour::onFaceMoved);
    connect(face, &FaceView::released, this, &ClockWindowBehaviour::onFaceReleased);
    connect(face, &FaceView::entered, this, &ClockWindowBehaviour::onFaceEntered);
    connect(face, &FaceView::left, this, &ClockWindowBehaviour::onFaceLeft);
}

ClockWindowBehaviour::~ClockWindowBehaviour() = default;

void ClockWindowBehaviour::followOptions(const ClockOptions& before) {
    const ClockOptions& now = parts_.model.options();
    if (now.Transparency != before.Transparency && now.Transparency >= 0 && now.Transparency <= 9) applyLevel();
    // Auto switched off while it held the clock opaque (or mid-fade): the checked level is
    // what the window shows from now on, and no fade still due may change it.
    if (before.AutoTransparency && !now.AutoTransparency) {
        fade_->stop();
        applyLevel();
    }
    if (now.StayOnTop != before.StayOnTop) parts_.window.setStayOnTop(now.StayOnTop);
    // A new skin comes at the zoom it chose: one size and one face for both.
    if (parts_.model.newSkin() || now.Zoom != before.Zoom) zoomNow();
}

void ClockWindowBehaviour::followPosition(QPoint at) {
    if (parts_.window.pos() != at) parts_.window.move(at.x(), at.y());
}

void ClockWindowBehaviour::applyLevel() { fade_->applyLevel(); }

namespace {
// No face is larger than this: what it costs grows with its area, and no screen shows more.
QSize largestWorkArea() {
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->availableGeometry().size());
    return largest;
}
}  // namespace

void ClockWindowBehaviour::applyZoom() {
    // No checked entry: nothing to run, the face keeps its size.
    const Bitmap24& mask = parts_.skin.mask();
    const int zoom = parts_.model.options().Zoom;
    if (mask.isEmpty() || zoom < 0 || zoom > 4) return;
    const window::ShownZoom shown = window::zoomWithin(zoom, QSize(mask.width(), mask.height()), largestWorkArea());
    parts_.model.setZoomShown(shown.zoom == zoom ? -1 : shown.zoom);
    const QSize size = shown.size;
    // A clock that grows near an edge stays on the screen it grew on.
    const WindowRect screen = parts_.window.screenFor(parts_.window.geometry());
    parts_.window.resizeFace(size.width(), size.height());
    window::keepOnScreen(parts_.window, screen);
}

void ClockWindowBehaviour::zoomNow() {
    applyZoom();
    // The face, and with it the window's shape, at the new size at once: until then a click
    // on the grown part goes through the old shape to the desktop. Not before the face runs.
    if (parts_.ticker.running()) parts_.ticker.tick();
}

void ClockWindowBehaviour::keepOnScreen() { window::keepOnScreen(parts_.window); }

void ClockWindowBehaviour::stop() { fade_->stop(); }

void ClockWindowBehaviour::recomposeAfterMove() {
    if (parts_.model.options().Magnifyer) parts_.ticker.tick();
}

void ClockWindowBehaviour::fleeFromPointer() {
    if (window::mousePhobiaFlight(parts_.window, parts_.model.options())) recomposeAfterMove();
}

void ClockWindowBehaviour::onFacePressed(QPoint at) {
    // Where the program may not place its window (Wayland) the compositor drags it.
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && parts_.window.startCompositorMove()) return;
    window::dragMouseDown(drag_, parts_.window, at.x(), at.y());
}

void ClockWindowBehaviour::onFaceMoved(QPoint at, bool buttonHeld) {
    if (window::dragMouseMove(drag_, parts_.window, at.x(), at.y(), buttonHeld)) recomposeAfterMove();
}

void ClockWindowBehaviour::onFaceReleased() { window::dragMouseUp(drag_, parts_.window); }

void ClockWindowBehaviour::onFaceEntered() {
    // The enter that follows the closing of our menu gives the pointer back; it did not arrive.
    const bool givenBack = menuClosedAt_ >= 0 && parts_.ticker.uptimeMs() - menuClosedAt_ < 300;
    fade_->mouseEnter(givenBack);
}

void ClockWindowBehaviour::onFaceLeft() {
    // A popup taking the pointer sends a leave while the pointer still rests on the face.
    const FaceView* face = parts_.window.faceView();
    const QPoint at = face->mapFromGlobal(QCursor::pos());
    const QRegion& shape = face->shape();
    fade_->mouseLeave(shape.isEmpty() ? face->rect().contains(at) : shape.contains(at));
}

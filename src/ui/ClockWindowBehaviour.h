#pragma once
#include <QObject>
#include <QPoint>
#include <cstdint>

#include "options/ClockModel.h"
#include "window/FaceDrag.h"

class ClockWindow;
class FaceTicker;
class LayerAnimator;
class QMenu;
class SkinInUse;
namespace window {
class AutoFade;
}

// How the clock window behaves: it is dragged by its face, fades ("Auto") as the pointer
// comes and goes, flees the pointer (Mousephobia), takes the size of the skin at the chosen
// zoom and stays on its screen. It follows the model: a new skin or zoom resizes the window
// and draws the face once; the transparency level, stay on top and the clock's stored place
// reach the window; the window's own moves go into the model.
class ClockWindowBehaviour : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ClockModel& model;
        ClockWindow& window;
        const SkinInUse& skin;
        LayerAnimator& layers;
        FaceTicker& ticker;
        QMenu& menu;  // the option menu: its closing gives the pointer back
    };
    ClockWindowBehaviour(Parts parts, QObject* parent = nullptr);
    ~ClockWindowBehaviour() override;

    // The chosen transparency level now, ending any fade (also a click on the checked level).
    void applyLevel();
    // The window at the skin's size for the chosen zoom, kept on its screen.
    void applyZoom();
    // The same, and the face drawn at its new size at once (also a click on the checked zoom).
    void zoomNow();
    // Brings the window back onto a screen (a stored place on a monitor that is gone).
    void keepOnScreen();
    // Mousephobia's check: the window leaps away when the pointer comes near.
    void fleeFromPointer();
    // The program ends: no fade runs on.
    void stop();

private:
    void followOptions(const ClockOptions& before);
    void followPosition(QPoint at);
    // The lens follows the window at once rather than at the next tick.
    void recomposeAfterMove();
    void onFacePressed(QPoint at);
    void onFaceMoved(QPoint at, bool buttonHeld);
    void onFaceReleased();
    void onFaceEntered();
    void onFaceLeft();

    Parts parts_;
    window::AutoFade* fade_;
    DragState drag_;
    int64_t menuClosedAt_ = -1;
};

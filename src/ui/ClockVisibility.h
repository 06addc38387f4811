#pragma once
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

class ClockModel;
class ClockTrayIcon;
class ClockWindow;
class FaceTicker;
class QMenu;

// The clock on the screen or not, as the model says: the tray icon's click hides and shows
// it, a later start of the program shows, hides or toggles it. The tray icon (with the option menu
// as its own) comes once the clock's first frame is on the screen.
class ClockVisibility : public QObject {
    Q_OBJECT
public:
    ClockVisibility(ClockWindow& window, ClockModel& model, FaceTicker& ticker, QMenu& menu, QObject* parent = nullptr);

    // Hides a shown clock, shows a hidden one.
    void toggle();
    // The clock leaves the screen (the tray icon brings it back).
    void hide();
    // The clock shows (if the tray icon hid it) and comes forward.
    void bringToView();

    // Made once.
    ClockTrayIcon* makeTrayIcon();
    // The icon leaves the notification area with the program.
    void removeTrayIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void follow(bool shown);
    void holdPlace(QPoint place);
    // The mapped window has stood at its place a while: its place is its own again.
    void releasePlace();

    ClockWindow& window_;
    ClockModel& model_;
    FaceTicker& ticker_;
    QMenu& menu_;
    ClockTrayIcon* tray_ = nullptr;
    // Where the clock stood when it was hidden, until it has stood there a while after its map.
    std::optional<QPoint> held_;
    QTimer holdTimer_;
    bool wasHidden_ = false;  // hidden by the model: the next show maps the window again
};

#pragma once
#include <QMargins>
#include <QObject>
#include <cstdint>

#include "options/ClockModel.h"

class ClockWindow;
class IClock;
class InfoWindow;
class LanguageList;
class OptionMenu;
class SettingsKeeper;

// The information window as the model says: made when it is first shown (after the clock's
// first frame at a start), placed beside the clock or where it stood, fitted into the work
// area of a monitor, shown and hidden with the model's "Information / Settings". The user's
// own close and moves go into the model.
class InfoWindowPresenter : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ClockModel& model;
        const IClock* clock;
        ClockWindow& clockWindow;
        LanguageList& languages;
        OptionMenu& menu;
        SettingsKeeper& settings;
    };
    InfoWindowPresenter(Parts parts, QObject* parent = nullptr);
    ~InfoWindowPresenter() override;

    // The clock's first frame is on the screen: a window the model shows comes now, as if it
    // had been there before the clock (beneath it, the clock keeping the focus). From here on
    // the window follows every change.
    void clockOnScreen(bool clockShown);
    // "Information / Settings" chosen while the window is open but minimised: it comes back
    // (restored, raised, active) and stays open, as its tick says. False when it is not
    // minimised: the choice then opens or closes it.
    bool restoreMinimised();
    // The statistics of a shown window follow the face's world time.
    void updateLifeStatistics(int64_t elapsedSeconds);
    // The program ends: the windows Qt closes then are no user's close.
    void noteQuitting() { quitting_ = true; }

private:
    void followOptions(const ClockOptions& before);
    void show(bool shown);
    void ensureWindow();
    // Sized to the work area and placed: beside the clock at first, else where it stood,
    // brought back onto a monitor.
    void place();
    // The manager's frame around the window: as now, else as when it was last shown.
    QMargins frame();
    // The top-left corner of the window's frame.
    QPoint framePosition();

    static constexpr int kBesideGap = 8;  // between the clock and its information window

    Parts parts_;
    InfoWindow* window_ = nullptr;  // a top-level window of its own, owned here
    bool clockOnScreen_ = false;
    bool quitting_ = false;
    QMargins knownFrame_;
};

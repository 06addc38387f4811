#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "face/DialMarks.h"
#include "face/FaceComposer.h"
#include "face/WorldTime.h"
#include "lang/LanguageList.h"
#include "options/ClockModel.h"
#include "options/ClockOptions.h"
#include "options/OptionLayout.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenSource.h"
#include "platform/SoundPlayer.h"
#include "window/FaceDrag.h"

class AboutDialog;
class BehindClock;
class ClockTrayIcon;
class ClockWindow;
class InfoWindow;
class LayerAnimator;
class OptionMenu;
class QAction;
class QTimer;
class QWidget;
class SkinSwitcher;
namespace window {
class AutoFade;
}

// What the clock is given from outside; anything left null gets the real thing.
struct ClockServices {
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    IRegistryStore* registry = nullptr;
    ISoundPlayer* sound = nullptr;
    IScreenSource* screen = nullptr;  // the magnifier's source of desktop pixels
    QString programFolder;            // the Default skin, Skins/, languages; empty: Files::dataFolder()
    QString autostartEntry;           // empty: the user's XDG autostart entry
};

// The clock program: owns the services, the options, the clock window with its option menu,
// the information window, the tray icon, the skin and its layers, and runs start-up,
// every face tick, the menu's commands and shutdown.
class ClockController : public QObject {
    Q_OBJECT
public:
    explicit ClockController(ClockServices services = {}, QObject* parent = nullptr);
    ~ClockController() override;

    // Start-up: the stored settings, the skin, the languages, the first face; the clock shows.
    void start();
    // Shutdown: the timers stop and the settings are stored. Runs once, also from the destructor.
    void shutdown();

    // One face: composed, the statistics and the chimes stepped, shown in the window.
    void onFaceTick();
    // Runs a menu entry by its object name, as a click on it would.
    void triggerMenuEntry(const QString& name);
    // Switches to the skin of an entry of the Skin submenu.
    void chooseSkin(QAction* entry);
    // The Skin submenu lists the installed skins again (each time the menu opens).
    void refreshSkinMenu();
    // The tray icon's click: the clock hides or shows.
    void toggleClockShown();
    // A second start of the program: the clock shows (if the tray icon hid it) and comes forward.
    void bringToView();
    // The per-user store: read and applied at start-up; written at exit (also on a quit
    // signal, the session's request and aboutToQuit), every minute of the skin rotation and
    // a few seconds after anything to be stored has changed. Nothing is written before a
    // load has run to its end.
    void loadSettings();
    void saveSettings();
    // Starts the delayed save when anything to be stored differs from the last save.
    // Runs on every face tick; the save follows kSaveDelayMs after the first change seen.
    void noticeChanges();
    static constexpr int kSaveDelayMs = 2000;

    ClockOptions& options() { return options_; }
    ClockModel& model() { return model_; }
    ClockWindow* window() const { return window_.get(); }
    OptionMenu* menu() const { return menu_; }
    InfoWindow* infoWindow() const { return info_; }
    ClockTrayIcon* trayIcon() const { return tray_; }
    AboutDialog* aboutDialog() const;
    LanguageList& languages() { return *languages_; }
    SkinSwitcher& skins() const { return *skins_; }
    LayerAnimator& layers() const { return *layers_; }
    window::AutoFade& fade() const { return *fade_; }
    QTimer* faceTimer() const { return faceTimer_; }
    QTimer* saveTimer() const { return saveTimer_; }
    const DragState& drag() const { return drag_; }
    const Bitmap24& screenImage() const { return screenImage_; }
    const WorldTimeResult& lastWorldTime() const { return lastWorldTime_; }
    bool clockShown() const { return clockShown_; }

private:
    // Check marks follow the options after any change made outside the menu.
    void syncMenu();
    // The mech layer's tick: the window flees a near pointer when Mousephobia is on.
    void fleeFromPointer();
    // Moves the window back inside the screen.
    void keepOnScreen();
    void onMenuEntry(const MenuEntry* entry, QAction* action);
    void runCommand(MenuCommand command);
    void selectGroupItem(OptionGroup group, int index);
    void onSkinMaskLoaded();
    void onRotationDue();
    void updateFaceInterval();
    void fitScreenImage();
    void followScreens();
    void applyStoredZoom();
    void recomposeAfterMove();
    void optionsLoaded();
    void showMenuAt(QPoint screenPos);

    void applyStayOnTop();
    void countMousePhobiaClick();
    void applyInformationWindow();
    // Made after the clock's first frame, or earlier when something asks for it.
    void ensureInfoWindow();
    void afterFirstFrame();
    void makeTrayIcon();
    void updateAutostart();
    void showAbout();
    void openSettingsFile();
    void saveSettingsFile();
    void exit();

    void onFacePressed(QPoint at);
    void onFaceMoved(QPoint at, bool buttonHeld);
    void onFaceReleased();
    void onFaceEntered();
    void onFaceLeft();

    // Runs `f` with every error reported in the standard box; the program goes on.
    template <typename F>
    void guarded(F&& f);

    ClockServices services_;
    std::unique_ptr<IClock> ownClock_;
    std::unique_ptr<IRandom> ownRandom_;
    std::unique_ptr<IRegistryStore> ownRegistry_;
    std::unique_ptr<ISoundPlayer> ownSound_;
    std::unique_ptr<IScreenSource> ownScreen_;
    IClock* clock_ = nullptr;
    IRandom* random_ = nullptr;
    IRegistryStore* registry_ = nullptr;
    ISoundPlayer* sound_ = nullptr;
    IScreenSource* screen_ = nullptr;

    ClockOptions options_;
    // The model the information window and the language list are views of. Until the
    // controller follows it throughout, options_ stays its working copy: pushToModel()
    // hands options_ to the model, followModel() takes back what those views change.
    ClockModel model_;
    void pushToModel();
    void followModel();
    Bitmap24 screenImage_;  // what lies behind the clock, for the lens
    std::unique_ptr<BehindClock> behind_;
    std::unique_ptr<ClockWindow> window_;
    OptionMenu* menu_ = nullptr;      // child of the window
    InfoWindow* info_ = nullptr;      // child of the window, made after the first frame if shown
    static constexpr int kInfoWindowLatestMs = 1000;
    std::optional<int> infoTop_, infoLeft_;  // its stored position, until it is made
    void placeInfoWindow();
    QPointer<AboutDialog> about_;     // child of the window while it is open
    ClockTrayIcon* tray_ = nullptr;   // null until the first frame, and when the desktop refused the icon
    bool trayTried_ = false;
    LanguageList* languages_ = nullptr;
    LayerAnimator* layers_ = nullptr;
    SkinSwitcher* skins_ = nullptr;
    window::AutoFade* fade_ = nullptr;
    QTimer* faceTimer_ = nullptr;

    // What the last save (or the start-up load) left in the store, to see a change by.
    struct StoredState {
        ClockOptions options;
        QPoint clock;
        QPoint info;
        QString skinName;
        bool matches(const ClockController& c) const;
    };
    StoredState currentState() const;

    QTimer* saveTimer_ = nullptr;
    StoredState lastStored_;

    int namedDivisions_ = -1;  // the dial the face's accessible name speaks of
    DragState drag_;
    QString ownerName_;
    WorldTimeResult lastWorldTime_;
    TextFitCache textFitCache_;
    FacePassCache passCache_;
    QElapsedTimer uptime_;
    qint64 menuClosedAt_ = -1;
    bool chimeLatch_ = false;
    bool clockShown_ = false;
    bool faceBusy_ = false;
    bool started_ = false;
    bool shutDown_ = false;
    bool settingsLoaded_ = false;    // loadSettings ran to its end: only then are settings saved
    bool autostartPending_ = false;  // the last autostart update failed
};

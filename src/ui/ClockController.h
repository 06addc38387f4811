#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>

#include "face/WorldTime.h"
#include "lang/LanguageList.h"
#include "options/ClockModel.h"
#include "options/OptionLayout.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenSource.h"
#include "platform/SoundPlayer.h"
#include "window/FaceDrag.h"

class AboutDialog;
class ClockTrayIcon;
class ClockWindow;
class FaceTicker;
class InfoWindow;
class LayerAnimator;
class OptionMenu;
class QAction;
class QTimer;
class SettingsKeeper;
class SkinChooser;
class SkinMenuView;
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

// The clock program's composition root: makes the services, the model and its views (the
// clock window with its option menu, the information window, the tray icon, the store), wires
// them, and runs start-up, the menu's commands and shutdown. The views follow the model at
// once: a command changes the model, and every view that shows the change follows it.
class ClockController : public QObject {
    Q_OBJECT
public:
    explicit ClockController(ClockServices services = {}, QObject* parent = nullptr);
    ~ClockController() override;

    // Start-up: the stored settings, the skin, the languages, the first face; the clock shows.
    void start();
    // Shutdown: the timers stop and the model is stored. Runs once, also from the destructor.
    void shutdown();
    // The process ends without its event loop (the X server went away): the model is stored
    // now, through nothing that needs the display.
    void storeBeforeAbruptEnd();
    // The program is about to end (Exit, a quit signal, the session): Qt's closing of the
    // windows that follows is no user's close.
    void noteQuitting() { quitting_ = true; }

    // One face now.
    void onFaceTick();
    // Runs a menu entry by its object name, as a click on it would.
    void triggerMenuEntry(const QString& name);
    // Applies a skin by name: empty for Default, kRandomSkinName for Random, else its folder's name.
    void chooseSkin(const QString& skinName);
    // The Skin submenu lists the installed skins again (each time the menu opens).
    void refreshSkinMenu();
    // The tray icon's click: the clock hides or shows.
    void toggleClockShown();
    // A second start of the program: the clock shows (if the tray icon hid it) and comes forward.
    void bringToView();
    // The per-user store: read and applied at start-up; written from the model after a
    // change, at every end and every minute of the Random rotation.
    void loadSettings();
    void saveSettings();

    ClockModel& model() { return model_; }
    const ClockOptions& options() const { return model_.options(); }
    ClockWindow* window() const { return window_.get(); }
    OptionMenu* menu() const { return menu_; }
    InfoWindow* infoWindow() const { return info_; }
    ClockTrayIcon* trayIcon() const { return tray_; }
    AboutDialog* aboutDialog() const;
    LanguageList& languages() { return *languages_; }
    SkinSwitcher& skins() const { return *skins_; }
    LayerAnimator& layers() const { return *layers_; }
    window::AutoFade& fade() const { return *fade_; }
    SettingsKeeper& settings() const { return *settings_; }
    QTimer* faceTimer() const;
    QTimer* saveTimer() const;
    const DragState& drag() const { return drag_; }
    const Bitmap24& screenImage() const;
    const WorldTimeResult& lastWorldTime() const;
    bool clockShown() const { return clockShown_; }

private:
    // The views follow the model.
    void followOptions(const ClockOptions& before);
    void onMenuEntry(const MenuEntry* entry);
    void runCommand(MenuCommand command);
    void selectGroupItem(const MenuEntry& item);
    void afterSkinSwitch();
    void applyZoom();
    // A zoom the user chose: applied, and the face drawn at its new size at once.
    void zoomNow();
    void keepOnScreen();
    void recomposeAfterMove();
    void fleeFromPointer();
    void showMenuAt(QPoint screenPos);

    void countMousePhobiaClick();
    void showInformationWindow(bool shown);
    // Made after the clock's first frame, or earlier when something asks for it.
    void ensureInfoWindow();
    // Sized to the work area and placed: beside the clock at first, else where it stood,
    // brought back onto a monitor.
    void placeInfoWindow();
    void afterFirstFrame();
    void makeTrayIcon();
    void updateAutostart();
    void showAbout();
    void openSettingsFile();
    void saveSettingsFile();
    void exit();
    // The store failed: the user is told once in this run, at their own action in a box,
    // else by the tray (or a box that does not wait when there is no tray).
    void tellStoreFailure(const QString& why);
    // A skin needed more memory than there is: the Default skin takes its place, and the
    // user is told once in this run.
    void giveUpSkinForMemory(const QString& skinName);
    // Words for the user that come at no action of theirs: the tray, else a box that does
    // not wait.
    void tellUser(const QString& text);

    void onFacePressed(QPoint at);
    void onFaceMoved(QPoint at, bool buttonHeld);
    void onFaceReleased();
    void onFaceEntered();
    void onFaceLeft();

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

    ClockModel model_;
    std::unique_ptr<ClockWindow> window_;
    OptionMenu* menu_ = nullptr;          // child of the window
    SkinMenuView* skinMenu_ = nullptr;
    bool languageStored_ = false;        // a language choice was in the store at start
    InfoWindow* info_ = nullptr;          // a top-level window owned here, made after the first frame if shown
    static constexpr int kInfoWindowLatestMs = 1000;
    static constexpr int kBesideGap = 8;       // between the clock and its information window
    QPointer<AboutDialog> about_;         // child of the window while it is open
    ClockTrayIcon* tray_ = nullptr;       // null until the first frame, and when the desktop refused the icon
    bool trayTried_ = false;
    LanguageList* languages_ = nullptr;
    LayerAnimator* layers_ = nullptr;
    SkinSwitcher* skins_ = nullptr;
    SkinChooser* chooser_ = nullptr;
    SettingsKeeper* settings_ = nullptr;
    FaceTicker* ticker_ = nullptr;
    window::AutoFade* fade_ = nullptr;

    DragState drag_;
    qint64 menuClosedAt_ = -1;
    bool clockShown_ = false;
    bool starting_ = false;
    bool started_ = false;
    bool shutDown_ = false;
    bool quitting_ = false;
    bool autostartPending_ = false;  // the last autostart update failed
    bool userActing_ = false;        // a command of the user's runs (a failure is told in a box)
    bool toldStoreFailure_ = false;
    bool toldMemory_ = false;
};

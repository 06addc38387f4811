#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/SingleInstance.h"
#include "ui/ClockServices.h"

class AutostartKeeper;
class ClockModel;
class ClockVisibility;
class ClockWindow;
class ClockWindowBehaviour;
class FaceTicker;
class InfoWindowPresenter;
class LanguageList;
class LayerAnimator;
class MenuCommands;
class OptionMenu;
class RemoteCommands;
class SettingsKeeper;
class SkinChooser;
class SkinMenuView;
class SkinInUse;
class UserNotices;

// The clock program's composition root: makes the services, the model, the windows and the
// rooms that do the work (each a Qt child of this object), wires them, and runs start-up and
// shutdown. Every job lives in its room: the face tick (FaceTicker), the clock window's
// behaviour (ClockWindowBehaviour), the information window (InfoWindowPresenter), the menu's
// commands (MenuCommands), the clock shown or hidden and its tray icon (ClockVisibility), the
// user's notices (UserNotices), the store (SettingsKeeper), autostart (AutostartKeeper), the
// commands of later starts (RemoteCommands).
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
    void noteQuitting();
    // A command of a later start of the program (RemoteCommands); none before the start or
    // after the end.
    void runCommand(ClockCommand command);

private:
    // The stored settings go into the model; the windows follow it. Whether a language
    // choice was stored (a first start has none).
    bool loadSettings();
    // Once the clock's first frame is on the screen: the tray icon, the information window,
    // the held bell.
    void afterFirstFrame();
    void refreshSkinMenu();
    void exit();

    ClockServices given_;
    ServicesInUse services_;

    ClockModel* model_ = nullptr;
    std::unique_ptr<ClockWindow> window_;  // a top-level window; the option menu is its child
    OptionMenu* menu_ = nullptr;
    SkinMenuView* skinMenu_ = nullptr;
    SettingsKeeper* settings_ = nullptr;
    AutostartKeeper* autostart_ = nullptr;
    LanguageList* languages_ = nullptr;
    LayerAnimator* layers_ = nullptr;
    SkinInUse* skinInUse_ = nullptr;
    SkinChooser* chooser_ = nullptr;
    FaceTicker* ticker_ = nullptr;
    ClockWindowBehaviour* behaviour_ = nullptr;
    InfoWindowPresenter* info_ = nullptr;
    ClockVisibility* visibility_ = nullptr;
    UserNotices* notices_ = nullptr;
    MenuCommands* commands_ = nullptr;
    RemoteCommands* remote_ = nullptr;

    static constexpr int kInfoWindowLatestMs = 1000;
    bool started_ = false;
    bool shutDown_ = false;
};

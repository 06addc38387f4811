#include "ui/ClockController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include "lang/LanguageList.h"
#include "options/ClockModel.h"
#include "options/OptionLayout.h"
#include "platform/Files.h"
#include "platform/Logging.h"
#include "platform/OwnerName.h"
#include "platform/DesktopSession.h"
#include "settings/Autostart.h"
#include "settings/AutostartKeeper.h"
#include "settings/SettingsKeeper.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinCatalog.h"
#include "skins/SkinChooser.h"
#include "skins/SkinInUse.h"
#include "ui/ClockVisibility.h"
#include "ui/ClockWindow.h"
#include "ui/ClockWindowBehaviour.h"
#include "ui/FaceTicker.h"
#include "ui/FaceView.h"
#include "ui/InfoWindow.h"
#include "ui/InfoWindowPresenter.h"
#include "ui/MenuCommands.h"
#include "ui/OptionMenu.h"
#include "ui/RemoteCommands.h"
#include "ui/SkinMenuView.h"
#include "ui/UserNotices.h"

ClockController::ClockController(ClockServices services, QObject* parent)
    : QObject(parent), given_(std::move(services)), services_(given_) {
    IClock& clock = services_.clock;
    model_ = new ClockModel(this);
    settings_ = new SettingsKeeper(*model_, services_.registry, this);
    autostart_ = new AutostartKeeper(
        *model_, QCoreApplication::applicationFilePath(),
        given_.autostartEntry.isEmpty() ? Autostart::entryPath() : given_.autostartEntry, this);
    window_ = std::make_unique<ClockWindow>();
    menu_ = new OptionMenu(*model_, window_.get());
    skinMenu_ = new SkinMenuView(*model_, menu_->submenu(QStringLiteral("Skin1")),
                                 menu_->action(QStringLiteral("Default1")), this);
    languages_ = new LanguageList(*model_, this);
    layers_ = new LayerAnimator(this);
    skinInUse_ = new SkinInUse(*layers_, services_.sound, this);
    chooser_ = new SkinChooser(*model_, *skinInUse_, services_.random, this);
    ticker_ = new FaceTicker(
        {*model_, *skinInUse_, *layers_, *window_, clock, services_.random, services_.sound, services_.screen}, this);
    behaviour_ = new ClockWindowBehaviour({*model_, *window_, *skinInUse_, *layers_, *ticker_, *menu_->menu()}, this);
    info_ = new InfoWindowPresenter({*model_, &clock, *window_, *languages_, *menu_, *settings_}, this);
    visibility_ = new ClockVisibility(*window_, *model_, *ticker_, *menu_->menu(), this);
    notices_ = new UserNotices(window_.get(), this);
    commands_ = new MenuCommands({*model_, *window_, *behaviour_, *chooser_, *layers_, clock, *info_}, this);
    remote_ = new RemoteCommands(*visibility_, *commands_, this);

    connect(menu_, &OptionMenu::entryTriggered, commands_, &MenuCommands::run);
    connect(menu_, &OptionMenu::aboutToShow, this, &ClockController::refreshSkinMenu);
    connect(skinMenu_, &SkinMenuView::skinChosen, chooser_, &SkinChooser::choose);
    connect(languages_, &LanguageList::applied, menu_, &OptionMenu::retitle);
    connect(window_.get(), &ClockWindow::menuRequested, menu_->menu(), [this](QPoint at) { menu_->menu()->popup(at); });

    connect(commands_, &MenuCommands::exitRequested, this, &ClockController::exit);
    connect(window_.get(), &ClockWindow::closeRequested, this, &ClockController::exit, Qt::QueuedConnection);
    // --quit ends the program as a quit signal does: the settings are stored on the way out.
    connect(remote_, &RemoteCommands::quitRequested, this, [] { QCoreApplication::quit(); });

    // A skin that wants more memory than there is gives way, after the step that failed has
    // unwound; the user is told once.
    const auto giveWay = [this] {
        if (!shutDown_) chooser_->giveWayForMemory();
    };
    connect(layers_, &LayerAnimator::outOfMemory, this, giveWay, Qt::QueuedConnection);
    connect(ticker_, &FaceTicker::outOfMemory, this, giveWay, Qt::QueuedConnection);
    connect(chooser_, &SkinChooser::gaveWayForMemory, notices_, &UserNotices::skinGaveWay);
    // Stored before each new draw of the rotation.
    connect(chooser_, &SkinChooser::rotationDue, this, [this] {
        if (!shutDown_) settings_->save();
    });

    connect(ticker_, &FaceTicker::worldTimeAdvanced, info_, &InfoWindowPresenter::updateLifeStatistics);
    connect(settings_, &SettingsKeeper::aboutToSave, autostart_, &AutostartKeeper::retry);
    connect(settings_, &SettingsKeeper::storeFailed, notices_, &UserNotices::storeFailed);

    // The session ending (log-out) and every way the event loop is left store the settings.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this] {
            if (!shutDown_) settings_->save();
        });
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            noteQuitting();
            shutdown();
        });
    }
}

ClockController::~ClockController() {
    shutdown();
    // The windows go first, while everything their last signals reach still exists.
    delete info_;
    info_ = nullptr;
    window_.reset();
}

void ClockController::start() {
    if (started_) return;
    started_ = true;
    notices_->checkColourDepth();
    skinInUse_->setProgramFolder(given_.programFolder.isEmpty() ? Files::dataFolder() : given_.programFolder);

    // The skin's bell rings once the clock is on the screen: opening the sound device would
    // share the start's time.
    services_.sound.setHeld(true);
    // The stored settings apply the stored skin. The information window comes right after
    // the clock's first frame is on the screen: the clock shows sooner, and the window
    // looks the same when it comes.
    const bool languageStored = loadSettings();
    if (skinInUse_->mask().isEmpty()) {
        skinInUse_->ensureMask();
        window_->resizeFace(skinInUse_->mask().width(), skinInUse_->mask().height());
    }
    // The language files retitle the menu (and the information window once it is made).
    // A first start speaks the locale's language where a file of it ships.
    languages_->findLanguageFiles(skinInUse_->programFolder(),
                                  languageStored ? QString()
                                                  : languageOfLocale(qEnvironmentVariable("LC_ALL"),
                                                                     qEnvironmentVariable("LC_MESSAGES"),
                                                                     qEnvironmentVariable("LANG")));

    ticker_->setOwnerName(currentOwnerName());
    layers_->dropFrames();
    // One tick of each layer, so every layer has its first frame.
    behaviour_->fleeFromPointer();
    layers_->stepAll();
    ticker_->start();
    autostart_->start();
    refreshSkinMenu();
    connect(window_->faceView(), &FaceView::firstFramePainted, this, &ClockController::afterFirstFrame,
            Qt::QueuedConnection);
    // Should the first frame never be painted (a window manager that keeps the clock
    // unmapped), the information window still comes.
    QTimer::singleShot(kInfoWindowLatestMs, this, &ClockController::afterFirstFrame);
    model_->setClockShown(true);
    // What was loaded needs no save; a change from here on does.
    settings_->loaded();
    // The first face at once rather than a second later.
    ticker_->tick();
}

bool ClockController::loadSettings() {
    const StoredSettings stored = settings_->read(services_.clock.now());
    // The stored skin, with its Defs.ini; the stored options then win over what it chose,
    // the transparency level among them. The window follows both changes (its level, size,
    // stacking), as it follows every other.
    chooser_->choose(chooser_->nameOfStored(stored.skin));
    model_->edit([&](ClockOptions& o) {
        applyStoredOptions(stored, o);
        menuEntry("ransparency1").check(o, stored.transparencyLevel);
    });

    // The four positions stop at the first one missing; the window follows the model.
    if (stored.clockTop) {
        model_->setClockPosition(QPoint(stored.clockLeft.value_or(window_->x()), *stored.clockTop));
        if (stored.clockLeft && stored.infoTop)
            model_->setInfoPosition(QPoint(stored.infoLeft.value_or(InfoWindow::kFirstPlace.x()), *stored.infoTop));
        // A position on a monitor that is gone brings the clock onto the primary screen.
        behaviour_->keepOnScreen();
    }
    model_->setClockPosition(window_->pos());
    // Saved from here on; the start's own steps that follow are no change to store.
    settings_->loaded();
    return stored.languageStored;
}

void ClockController::afterFirstFrame() {
    if (shutDown_) return;
    // The painted frame may still wait in Qt's queue for the display: it goes first, and
    // what comes next starts once the display server has put it on the screen.
    window_->session().sync();
    // The tray icon asks the desktop's session bus for a tray, which can take longer than
    // the clock's whole first frame: it comes once the clock is on the screen.
    notices_->setTrayIcon(visibility_->makeTrayIcon());
    info_->clockOnScreen(model_->clockShown());
    // The bell of the skin chosen at start, held until now.
    services_.sound.setHeld(false);
}

void ClockController::refreshSkinMenu() {
    if (window_->isVisible()) window_->activateWindow();
    skinMenu_->rebuild(listSkinFolders(skinInUse_->skinRoots()), window_->windowIcon());
}

void ClockController::noteQuitting() { info_->noteQuitting(); }

void ClockController::runCommand(ClockCommand command) {
    if (started_ && !shutDown_) remote_->run(command);
}

void ClockController::exit() {
    // Stored while the user can still be told that it failed (the save at the end repeats it
    // quietly).
    if (settings_->hasUnsavedChanges()) {
        notices_->setUserActing(true);
        settings_->save();
        notices_->setUserActing(false);
    }
    noteQuitting();
    QCoreApplication::processEvents();
    window_->close();
    QCoreApplication::quit();
}

void ClockController::shutdown() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    notices_->stop();
    ticker_->stop();
    settings_->stop();
    layers_->stopTimers();
    behaviour_->stop();
    skinInUse_->setRotating(false);
    // Every tick runs on this thread, so none is under way here: nothing to wait for.
    skinInUse_->dropPictures();
    try {
        settings_->save();
    } catch (const std::exception& e) {
        qCDebug(lcSettings) << "settings not stored at exit:" << e.what();
    }
    visibility_->removeTrayIcon();
}

void ClockController::storeBeforeAbruptEnd() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    settings_->stop();
    settings_->save();
}

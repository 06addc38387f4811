#include "ui/ClockController.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Logging.h"
#include "platform/OwnerName.h"
#include "platform/RegFileStore.h"
#include "platform/SdlSoundPlayer.h"
#include "platform/ShownText.h"
#include "platform/WindowSystem.h"
#include "platform/X11ScreenSource.h"
#include "settings/Autostart.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsKeeper.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinCatalog.h"
#include "skins/SkinChooser.h"
#include "skins/SkinSwitcher.h"
#include "ui/AboutDialog.h"
#include "ui/ClockWindow.h"
#include "ui/FaceTicker.h"
#include "ui/FaceView.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "ui/SkinMenuView.h"
#include "ui/TrayIcon.h"
#include "ui/WorldTimePage.h"
#include "window/BehindClock.h"
#include "window/MousePhobia.h"
#include "window/Transparency.h"
#include "window/WindowGeometry.h"

ClockController::ClockController(ClockServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    clock_ = services_.clock;
    if (!clock_) clock_ = (ownClock_ = std::make_unique<SystemClock>()).get();
    random_ = services_.random;
    if (!random_) random_ = (ownRandom_ = std::make_unique<SystemRandom>()).get();
    registry_ = services_.registry;
    if (!registry_) registry_ = (ownRegistry_ = std::make_unique<RegFileStore>()).get();
    sound_ = services_.sound;
    if (!sound_) sound_ = (ownSound_ = std::make_unique<SdlSoundPlayer>()).get();
    screen_ = services_.screen;
    if (!screen_) screen_ = (ownScreen_ = std::make_unique<X11ScreenSource>()).get();

    settings_ = new SettingsKeeper(model_, *registry_, this);
    // An autostart entry that could not be written is tried again with every save.
    connect(settings_, &SettingsKeeper::aboutToSave, this, [this] {
        if (autostartPending_) updateAutostart();
    });
    connect(settings_, &SettingsKeeper::storeFailed, this, &ClockController::tellStoreFailure);

    window_ = std::make_unique<ClockWindow>();
    connect(window_.get(), &ClockWindow::menuRequested, this, &ClockController::showMenuAt);
    connect(window_.get(), &ClockWindow::closeRequested, this, &ClockController::exit, Qt::QueuedConnection);
    connect(window_.get(), &ClockWindow::moved, this, [this] { model_.setClockPosition(window_->pos()); });
    fade_ = new window::AutoFade(*window_, model_.options(), this);

    menu_ = new OptionMenu(model_, window_.get());
    connect(menu_, &OptionMenu::entryTriggered, this, [this](const MenuEntry* e, QAction*) { onMenuEntry(e); });
    connect(menu_, &OptionMenu::aboutToShow, this, &ClockController::refreshSkinMenu);
    connect(menu_->menu(), &QMenu::aboutToHide, this, [this] { menuClosedAt_ = ticker_->uptimeMs(); });
    skinMenu_ = new SkinMenuView(model_, menu_->submenu(QStringLiteral("Skin1")), menu_->action(QStringLiteral("Default1")), this);
    connect(skinMenu_, &SkinMenuView::skinChosen, this, &ClockController::chooseSkin);

    languages_ = new LanguageList(model_, this);
    // Each view retitles itself from the chosen language.
    connect(languages_, &LanguageList::applied, menu_, &OptionMenu::retitle);
    layers_ = new LayerAnimator(this);
    connect(layers_, &LayerAnimator::mechTimerTicked, this, &ClockController::fleeFromPointer);
    // After the step that failed has unwound.
    connect(layers_, &LayerAnimator::outOfMemory, this, [this] { giveUpSkinForMemory(model_.skinName()); },
            Qt::QueuedConnection);
    skins_ = new SkinSwitcher(*layers_, *sound_, this);
    chooser_ = new SkinChooser(model_, *skins_, *random_, this);
    connect(chooser_, &SkinChooser::switched, this, &ClockController::afterSkinSwitch);
    // Stored before each new draw of the rotation.
    connect(chooser_, &SkinChooser::rotationDue, this, &ClockController::saveSettings);

    ticker_ = new FaceTicker({model_, *skins_, *layers_, *window_, *clock_, *random_, *sound_, *screen_}, this);
    connect(ticker_, &FaceTicker::outOfMemory, this, [this] { giveUpSkinForMemory(model_.skinName()); },
            Qt::QueuedConnection);
    connect(ticker_, &FaceTicker::worldTimeAdvanced, this, [this](int64_t elapsed) {
        if (info_) info_->updateLifeStatistics(elapsed);
    });

    connect(&model_, &ClockModel::optionsChanged, this, &ClockController::followOptions);

    // The session ending (log-out) and every way the event loop is left store the settings.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &ClockController::saveSettings);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            noteQuitting();
            shutdown();
        });
    }

    const FaceView* face = window_->faceView();
    connect(face, &FaceView::pressed, this, &ClockController::onFacePressed);
    connect(face, &FaceView::moved, this, &ClockController::onFaceMoved);
    connect(face, &FaceView::released, this, &ClockController::onFaceReleased);
    connect(face, &FaceView::entered, this, &ClockController::onFaceEntered);
    connect(face, &FaceView::left, this, &ClockController::onFaceLeft);
}

ClockController::~ClockController() {
    shutdown();
    // A top-level window of its own, owned here.
    delete info_;
    info_ = nullptr;
    // The windows go first, while everything their last signals reach still exists.
    window_.reset();
}

QTimer* ClockController::faceTimer() const { return ticker_->timer(); }
QTimer* ClockController::saveTimer() const { return settings_->saveTimer(); }
const Bitmap24& ClockController::screenImage() const { return ticker_->screenImage(); }
const WorldTimeResult& ClockController::lastWorldTime() const { return ticker_->lastWorldTime(); }

void ClockController::start() {
    if (started_ || starting_) return;
    // The start applies what it loads in its own order; the views follow from its end on.
    starting_ = true;
    // Fewer than 24 bits a pixel spoil the face, so the user is told.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->depth() < 24)
            Dialogs::showMessage(window_.get(), QStringLiteral("Orvanta"),
                                 QStringLiteral("We Strongly Recommend You Set Color Depth to 24 bit or more!"));
    }
    skins_->setProgramFolder(services_.programFolder.isEmpty() ? Files::dataFolder() : services_.programFolder);

    // The skin's bell rings once the clock is on the screen: opening the sound device would
    // share the start's time.
    sound_->setHeld(true);
    // The stored settings apply the stored skin. The information window comes right after
    // the clock's first frame is on the screen: the clock shows sooner, and the window
    // looks the same when it comes.
    loadSettings();
    if (skins_->mask().isEmpty()) {
        skins_->ensureMask();
        window_->resizeFace(skins_->mask().width(), skins_->mask().height());
    }
    // The language files retitle the menu (and the information window once it is made).
    // A first start speaks the locale's language where a file of it ships.
    languages_->findLanguageFiles(skins_->programFolder(),
                                  languageStored_ ? QString()
                                                  : languageOfLocale(qEnvironmentVariable("LC_ALL"),
                                                                     qEnvironmentVariable("LC_MESSAGES"),
                                                                     qEnvironmentVariable("LANG")));

    ticker_->setOwnerName(currentOwnerName());
    layers_->dropFrames();
    window_->setStayOnTop(model_.options().StayOnTop);
    // One tick of each layer, so every layer has its first frame.
    fleeFromPointer();
    layers_->stepAll();
    ticker_->start();
    updateAutostart();
    applyZoom();
    refreshSkinMenu();
    connect(window_->faceView(), &FaceView::firstFramePainted, this, &ClockController::afterFirstFrame,
            Qt::QueuedConnection);
    // Should the first frame never be painted (a window manager that keeps the clock
    // unmapped), the information window still comes.
    QTimer::singleShot(kInfoWindowLatestMs, this, &ClockController::afterFirstFrame);
    toggleClockShown();
    starting_ = false;
    started_ = true;
    // What was loaded needs no save; a change from here on does.
    settings_->loaded();
    // The first face at once rather than a second later.
    ticker_->tick();
}

void ClockController::makeTrayIcon() {
    if (trayTried_) return;
    trayTried_ = true;
    // A desktop without a tray is no reason to stop.
    try {
        tray_ = new ClockTrayIcon(menu_->menu(), this);
        connect(tray_, &ClockTrayIcon::clicked, this, &ClockController::toggleClockShown);
    } catch (...) {
        qCDebug(lcDesktop) << "no tray icon; the clock runs on without it";
        tray_ = nullptr;
    }
}

void ClockController::afterFirstFrame() {
    if (shutDown_) return;
    // The painted frame may still wait in Qt's queue for the display: it goes first, and
    // what comes next starts once the display server has put it on the screen.
    WindowSystem::sync();
    // The tray icon asks the desktop's session bus for a tray, which can take longer than
    // the clock's whole first frame: it comes once the clock is on the screen.
    makeTrayIcon();
    // A closed information window is made when it is first asked for.
    if (!info_ && model_.infoShown()) {
        ensureInfoWindow();
        // As if it had been there before the clock: beneath it, and the clock keeps the focus.
        info_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        info_->show();
        info_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (clockShown_) window_->comeToFront();
    }
    // The bell of the skin chosen at start, held until now.
    sound_->setHeld(false);
}

void ClockController::ensureInfoWindow() {
    if (info_) return;
    info_ = new InfoWindow(model_, clock_);
    placeInfoWindow();
    settings_->infoWindowPlaced();
    // The user's own show and close only; the windows Qt closes when the program ends are
    // no user's close.
    connect(info_, &InfoWindow::shownChanged, this, [this](bool shown) {
        if (!quitting_) model_.setInfoShown(shown);
    });
    connect(info_, &InfoWindow::moved, this, [this](QPoint at) {
        if (!quitting_) model_.setInfoPosition(at);
    });
    WorldTimePage* page = info_->worldTimePage();
    connect(page, &WorldTimePage::languageChosen, languages_, &LanguageList::choose);
    connect(languages_, &LanguageList::listChanged, page, &WorldTimePage::showLanguages);
    connect(languages_, &LanguageList::applied, info_, &InfoWindow::retitle);
    // Ctrl+O and Ctrl+S also while the information window is the active one.
    for (const char* name : {"OpenSettings1", "SaveSettings1"})
        if (QAction* a = menu_->action(QLatin1String(name)); a && !a->shortcut().isEmpty()) info_->addAction(a);
    page->showLanguages(languages_->entries(), languages_->selectedIndex());
    info_->retitle(languages_->texts());
}

void ClockController::placeInfoWindow() {
    // The window manager's frame once the window has been shown, else room for a title bar.
    const QMargins frame = info_->windowHandle() ? info_->windowHandle()->frameMargins() : QMargins();
    const QSize frameExtra = frame.isNull() ? QSize(8, 36)
                                            : QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const auto stored = model_.infoPosition();
    const WindowRect clock = window_->geometry();
    // A stored place on a monitor that is gone comes onto the monitor nearest to it, as the
    // clock does; a first place is beside the clock, on its monitor.
    const QPoint from = stored ? *stored : QPoint(clock.left, clock.top);
    const WindowRect area = window_->workAreaFor(
        stored ? WindowRect{from.x(), from.y(), InfoWindow::kPreferredSize.width(), InfoWindow::kPreferredSize.height()}
               : clock);
    // Never larger than the work area: at a large scale the pages scroll instead. At a first
    // start it rather gets narrower than cover the clock, while the wider side has room.
    QSize size = InfoWindow::kPreferredSize.boundedTo(QSize(area.width, area.height) - frameExtra);
    if (!stored) {
        const int room = std::max(area.right() - clock.right(), clock.left - area.left) - kBesideGap - frameExtra.width();
        if (size.width() > room && room >= info_->minimumWidth()) size.setWidth(room);
    }
    info_->resize(size);
    const QSize outer = size + frameExtra;
    const QPoint at = stored ? window::fitInto({from.x(), from.y(), outer.width(), outer.height()}, area)
                             : window::placeBeside(clock, outer, area, kBesideGap);
    info_->move(at);
    model_.setInfoPosition(info_->pos());
}

void ClockController::showInformationWindow(bool shown) {
    if (shown) {
        ensureInfoWindow();
        if (!info_->isVisible()) placeInfoWindow();
        info_->show();
        // Chosen from the menu: the user wants to work in it.
        info_->raise();
        info_->activateWindow();
    } else if (info_) {
        info_->hide();
    }
}

void ClockController::shutdown() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    ticker_->stop();
    settings_->stop();
    layers_->stopTimers();
    fade_->delayTimer()->stop();
    skins_->setRotating(false);
    // Every tick runs on this thread, so none is under way here: nothing to wait for.
    layers_->cache().clear();
    layers_->dropFrames();
    try {
        settings_->save();
    } catch (const std::exception& e) {
        qCDebug(lcSettings) << "settings not stored at exit:" << e.what();
    } catch (...) {
        qCDebug(lcSettings) << "settings not stored at exit";
    }
    // The icon leaves the notification area with the program.
    if (tray_) tray_->icon()->hide();
}

void ClockController::storeBeforeAbruptEnd() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    settings_->stop();
    settings_->save();
}

void ClockController::onFaceTick() { ticker_->tick(); }

void ClockController::followOptions(const ClockOptions& before) {
    const ClockOptions& now = model_.options();
    if (now.Transparency != before.Transparency && now.Transparency >= 0 && now.Transparency <= 9)
        fade_->applyLevel();
    if (now.MousePhobia != before.MousePhobia) layers_->updateTimers(now.MousePhobia);
    // The rest follows once the start has applied everything in its own order (the
    // information window, for one, comes after the first frame: afterFirstFrame).
    if (starting_) return;
    if (now.StayOnTop != before.StayOnTop) window_->setStayOnTop(now.StayOnTop);
    if (now.InformationSettings != before.InformationSettings) showInformationWindow(now.InformationSettings);
    if (now.Autostart != before.Autostart) updateAutostart();
    if (now.Zoom != before.Zoom) zoomNow();
}

void ClockController::onMenuEntry(const MenuEntry* entry) {
    switch (entry->kind) {
        case MenuKind::Toggle: {
            bool ClockOptions::*field = entry->toggle;
            model_.edit([field](ClockOptions& o) { o.*field = !(o.*field); });
            runCommand(entry->command);
            break;
        }
        case MenuKind::GroupItem:
            // "Default" is the one item of the table without an option: the Skin submenu's;
            // the skins' own entries report their names (SkinMenuView).
            if (entry->group)
                selectGroupItem(*entry);
            else
                chooseSkin(QString());
            break;
        case MenuKind::Command:
            runCommand(entry->command);
            break;
        case MenuKind::Submenu:
        case MenuKind::Separator:
            break;
    }
}

void ClockController::runCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::CountMousePhobiaClick: countMousePhobiaClick(); break;
        case MenuCommand::ShowAbout: showAbout(); break;
        case MenuCommand::OpenSettingsFile: openSettingsFile(); break;
        case MenuCommand::SaveSettingsFile: saveSettingsFile(); break;
        case MenuCommand::Exit: exit(); break;
        case MenuCommand::None: break;
    }
}

void ClockController::triggerMenuEntry(const QString& name) {
    QAction* a = menu_->action(name);
    if (!a) return;
    if (const MenuEntry* e = menu_->entryOf(a)) onMenuEntry(e);
}

void ClockController::selectGroupItem(const MenuEntry& item) {
    const GroupField group = item.group;
    const int index = item.position;
    const bool same = group.get(model_.options()) == index;
    model_.edit([group, index](ClockOptions& o) { group.set(o, index); });
    // A click on the checked item runs its action again: the followers take it as new.
    if (!same) return;
    ClockOptions unchosen = model_.options();
    group.set(unchosen, -1);
    followOptions(unchosen);
}

void ClockController::zoomNow() {
    applyZoom();
    // The face, and with it the window's shape, at the new size at once: until then a click
    // on the grown part goes through the old shape to the desktop. Not before the face runs
    // (a controller that was never started draws and rings nothing).
    if (faceTimer()->isActive()) ticker_->tick();
}

void ClockController::applyZoom() {
    // No checked entry: nothing to run, the face keeps its size.
    const Bitmap24& mask = skins_->mask();
    const int zoom = model_.options().Zoom;
    if (mask.isEmpty() || zoom < 0 || zoom > 4) return;
    const QSize size = window::zoomSize(zoom, QSize(mask.width(), mask.height()));
    // A clock that grows near an edge stays on the screen it grew on.
    const WindowRect screen = window_->screenFor(window_->geometry());
    window_->resizeFace(size.width(), size.height());
    window::keepOnScreen(*window_, screen);
}

void ClockController::keepOnScreen() { window::keepOnScreen(*window_); }

void ClockController::recomposeAfterMove() {
    // The lens follows the window at once rather than at the next tick.
    if (model_.options().Magnifyer) ticker_->tick();
}

void ClockController::onFacePressed(QPoint at) {
    // Where the program may not place its window (Wayland) the compositor drags it.
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && window_->startCompositorMove()) return;
    window::dragMouseDown(drag_, *window_, at.x(), at.y());
}

void ClockController::onFaceMoved(QPoint at, bool buttonHeld) {
    if (window::dragMouseMove(drag_, *window_, at.x(), at.y(), buttonHeld)) recomposeAfterMove();
}

void ClockController::onFaceReleased() { window::dragMouseUp(drag_, *window_); }

void ClockController::onFaceEntered() {
    // The enter that follows the closing of our menu gives the pointer back; it did not arrive.
    const bool givenBack = menuClosedAt_ >= 0 && ticker_->uptimeMs() - menuClosedAt_ < 300;
    fade_->mouseEnter(givenBack);
}

void ClockController::onFaceLeft() {
    // A popup taking the pointer sends a leave while the pointer still rests on the face.
    const FaceView* face = window_->faceView();
    const QPoint at = face->mapFromGlobal(QCursor::pos());
    const QRegion& shape = face->shape();
    fade_->mouseLeave(shape.isEmpty() ? face->rect().contains(at) : shape.contains(at));
}

void ClockController::fleeFromPointer() {
    if (window::mousePhobiaFlight(*window_, model_.options())) recomposeAfterMove();
}

void ClockController::exit() {
    // Stored while the user can still be told that it failed (the save at the end repeats it
    // quietly).
    if (settings_->hasUnsavedChanges()) {
        userActing_ = true;
        settings_->save();
        userActing_ = false;
    }
    noteQuitting();
    QCoreApplication::processEvents();
    window_->close();
    QCoreApplication::quit();
}

void ClockController::countMousePhobiaClick() {
    model_.edit([](ClockOptions& o) { ++o.MousePhobiaClicks; });
    const ClockOptions& o = model_.options();
    if (window::mousePhobiaNoticeDue(o.MousePhobiaClicks, o.MousePhobia))
        Dialogs::showMessage(window_.get(), QStringLiteral("Orvanta 2007"), window::mousePhobiaNotice());
}

void ClockController::updateAutostart() {
    // A failure to write the entry is not reported; the clock runs on.
    const QString entry = services_.autostartEntry.isEmpty() ? Autostart::entryPath() : services_.autostartEntry;
    autostartPending_ = !Autostart::sync(model_.options().Autostart, QCoreApplication::applicationFilePath(), entry);
    if (autostartPending_) qCDebug(lcSettings) << "autostart entry not updated:" << entry;
}

void ClockController::saveSettingsFile() {
    const QString path = Dialogs::askSaveSettingsFile(window_.get());
    if (path.isEmpty()) return;
    QString why;
    if (!ConfigFile::save(path, model_.options(), QLocale::system(), &why))
        Dialogs::showMessage(window_.get(), QStringLiteral("Orvanta"),
                             QStringLiteral("The settings file %1 could not be saved: %2.").arg(path, why));
    layers_->stepAll();
}

void ClockController::tellStoreFailure(const QString& why) {
    // Nothing can be shown once the program ends.
    if (toldStoreFailure_ || shutDown_) return;
    toldStoreFailure_ = true;
    const QString title = QStringLiteral("Orvanta");
    const QString text =
        QStringLiteral("Your settings cannot be stored. %1 Changes you make are lost when the clock ends.").arg(why);
    if (userActing_)
        Dialogs::showMessage(window_.get(), title, text);
    else
        tellUser(text);
}

void ClockController::tellUser(const QString& text) {
    const QString title = QStringLiteral("Orvanta");
    // Centred on the screen: the clock may be changing its size and place just now.
    if (!tray_ || !tray_->showWarning(title, text)) Dialogs::showNotice(nullptr, title, text);
}

void ClockController::giveUpSkinForMemory(const QString& skinName) {
    if (shutDown_) return;
    layers_->cache().clear();
    layers_->dropFrames();
    qCDebug(lcSkins) << "not enough memory for the skin" << skinName << "- the Default skin takes its place";
    if (!skinName.isEmpty()) {
        try {
            chooser_->choose(QString());
        } catch (const std::bad_alloc&) {
            // Not even the Default skin fits: the clock goes on with what it shows.
            qCDebug(lcSkins) << "not enough memory for the Default skin either";
        }
    }
    if (toldMemory_) return;
    toldMemory_ = true;
    tellUser(QStringLiteral("There is not enough memory for the skin \u201c%1\u201d. The clock shows the Default skin.")
                 .arg(skinName.isEmpty()                ? QStringLiteral("Default")
                      : skinName == kRandomSkinName ? QStringLiteral("Random")
                                                    : shownText(skinName)));
}

void ClockController::openSettingsFile() {
    const QString path = Dialogs::askOpenSettingsFile(window_.get());
    if (path.isEmpty()) return;
    const LocalDateTime now = clock_->now();
    model_.edit([&](ClockOptions& o) { ConfigFile::open(path, o, now); });
    layers_->stepAll();
}

void ClockController::chooseSkin(const QString& skinName) {
    try {
        chooser_->choose(skinName);
    } catch (const std::bad_alloc&) {
        giveUpSkinForMemory(skinName);
    }
}

void ClockController::afterSkinSwitch() {
    ticker_->followSkin();
    // The new mask's size at the zoom the skin left, kept on the screen.
    applyZoom();
    keepOnScreen();
    // The new face at once: the window has the new size now.
    if (!starting_) ticker_->tick();
}

void ClockController::refreshSkinMenu() {
    if (window_->isVisible()) window_->activateWindow();
    skinMenu_->rebuild(listSkinFolders(skins_->skinRoots()), window_->windowIcon());
}

void ClockController::toggleClockShown() {
    const QRect area(window_->x(), window_->y(), window_->width(), window_->height());
    BehindClock& behind = ticker_->behind();
    if (clockShown_) {
        window_->hide();
        behind.left(area, ticker_->uptimeMs());
    } else {
        // Asked before the window maps, so that the window system's change of how it keeps
        // the windows never shows on the clock; with the lens off, only when it is turned on.
        if (model_.options().Magnifyer) behind.goLive(window_->winId());
        // While the clock is away, its area shows what lies behind it.
        behind.beforeShow(area, ticker_->uptimeMs());
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    clockShown_ = !clockShown_;
}

void ClockController::bringToView() {
    if (!started_ || shutDown_) return;
    if (!clockShown_) {
        toggleClockShown();
        return;
    }
    window_->raise();
    window_->activateWindow();
}

void ClockController::showAbout() {
    // The menu stays reachable from the tray while the window is up: one at a time.
    if (about_) return;
    about_ = new AboutDialog(window_.get());
    about_->setWindowModality(Qt::ApplicationModal);
    connect(about_, &QDialog::finished, this, [this] {
        if (about_) about_->deleteLater();
        about_.clear();
    });
    about_->show();
}

AboutDialog* ClockController::aboutDialog() const { return about_; }

void ClockController::showMenuAt(QPoint screenPos) {
    // The menu's own open handler rebuilds the Skin submenu before it shows.
    menu_->menu()->popup(screenPos);
}

void ClockController::saveSettings() {
    if (shutDown_) return;
    settings_->save();
}

void ClockController::loadSettings() {
    const StoredSettings stored = settings_->read(clock_->now());
    languageStored_ = stored.languageStored;
    // The stored skin, with its Defs.ini; the stored options then win over what it chose,
    // the transparency level among them, and the window shows that level.
    chooseSkin(chooser_->nameOfStored(stored.skin));
    model_.edit([&](ClockOptions& o) {
        applyStoredOptions(stored, o);
        menuEntry("ransparency1").check(o, stored.transparencyLevel);
    });
    fade_->applyLevel();

    // The four positions stop at the first one missing.
    if (stored.clockTop) {
        window_->move(window_->x(), *stored.clockTop);
        if (stored.clockLeft) {
            window_->move(*stored.clockLeft, *stored.clockTop);
            if (stored.infoTop)
                model_.setInfoPosition(QPoint(stored.infoLeft.value_or(InfoWindow::kFirstPlace.x()), *stored.infoTop));
        }
        // A position on a monitor that is gone brings the clock onto the primary screen.
        keepOnScreen();
    }
    model_.setClockPosition(window_->pos());
    // Saved from here on; the start's own steps that follow are no change to store.
    settings_->loaded();
}

#include "ui/ClockController.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>

#include "face/Chimes.h"
#include "face/FaceComposer.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Logging.h"
#include "platform/OwnerName.h"
#include "platform/RegFileStore.h"
#include "platform/SdlSoundPlayer.h"
#include "platform/WindowSystem.h"
#include "platform/X11ScreenSource.h"
#include "settings/Autostart.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsStore.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinSwitcher.h"
#include "ui/AboutDialog.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"
#include "ui/InfoWindow.h"
#include "ui/WorldTimePage.h"
#include "ui/OptionMenu.h"
#include "ui/SkinMenuEntries.h"
#include "ui/TrayIcon.h"
#include "window/BehindClock.h"
#include "window/MousePhobia.h"
#include "window/Transparency.h"
#include "window/WindowGeometry.h"

namespace {
struct BusyReset {
    bool& flag;
    ~BusyReset() { flag = false; }
};

QString withoutAccessKeys(QString text) { return text.remove(QLatin1Char('&')); }
}  // namespace

template <typename F>
void ClockController::guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Dialogs::showException(window_.get(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::showException(window_.get(), QStringLiteral("Unknown error"));
    }
}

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
    uptime_.start();

    window_ = std::make_unique<ClockWindow>();
    behind_ = std::make_unique<BehindClock>(*screen_, screenImage_);
    connect(window_.get(), &ClockWindow::aboutToCover, this,
            [this](const QRect& from, const QRect& to) { behind_->beforeMove(from, to, uptime_.elapsed()); });
    connect(window_.get(), &ClockWindow::menuRequested, this, &ClockController::showMenuAt);

    fade_ = new window::AutoFade(*window_, options_, this);

    menu_ = new OptionMenu(window_.get());
    connect(menu_, &OptionMenu::entryTriggered, this,
            [this](const MenuEntry* e, QAction* a) { guarded([&] { onMenuEntry(e, a); }); });
    connect(menu_, &OptionMenu::aboutToShow, this, [this] { guarded([&] { refreshSkinMenu(); }); });
    connect(menu_->menu(), &QMenu::aboutToHide, this, [this] { menuClosedAt_ = uptime_.elapsed(); });

    languages_ = new LanguageList(model_, this);
    connect(languages_, &LanguageList::applied, menu_, &OptionMenu::retitle);
    connect(&model_, &ClockModel::optionsChanged, this, &ClockController::followModel);
    layers_ = new LayerAnimator(this);
    connect(layers_, &LayerAnimator::mechTimerTicked, this, [this] { guarded([&] { fleeFromPointer(); }); });
    skins_ = new SkinSwitcher(*layers_, *sound_, this);
    connect(skins_, &SkinSwitcher::maskLoaded, this, &ClockController::onSkinMaskLoaded);
    connect(skins_, &SkinSwitcher::rotationDue, this, [this] { guarded([&] { onRotationDue(); }); });

    faceTimer_ = new QTimer(this);
    faceTimer_->setObjectName(QStringLiteral("faceTimer"));
    faceTimer_->setTimerType(Qt::CoarseTimer);
    faceTimer_->setInterval(200);
    connect(faceTimer_, &QTimer::timeout, this, [this] { guarded([&] { onFaceTick(); }); });

    // One delayed save after a change rather than a write per click; the file is replaced
    // atomically, so a save cut short never leaves a torn file.
    saveTimer_ = new QTimer(this);
    saveTimer_->setObjectName(QStringLiteral("saveTimer"));
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, [this] { guarded([&] { saveSettings(); }); });
    // The session ending (log-out) and every way the event loop is left store the settings.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { guarded([&] { saveSettings(); }); });
        connect(app, &QCoreApplication::aboutToQuit, this, &ClockController::shutdown);
    }

    const FaceView* face = window_->faceView();
    connect(face, &FaceView::pressed, this, [this](QPoint p) { guarded([&] { onFacePressed(p); }); });
    connect(face, &FaceView::moved, this, [this](QPoint p, bool held) { guarded([&] { onFaceMoved(p, held); }); });
    connect(face, &FaceView::released, this, [this] { guarded([&] { onFaceReleased(); }); });
    connect(face, &FaceView::entered, this, [this] { guarded([&] { onFaceEntered(); }); });
    connect(face, &FaceView::left, this, [this] { guarded([&] { onFaceLeft(); }); });
}

ClockController::~ClockController() {
    shutdown();
    // The windows go first, while everything their last signals reach still exists.
    window_.reset();
}

void ClockController::start() {
    if (started_) return;
    started_ = true;

    // Fewer than 24 bits a pixel spoil the face, so the user is told.
    fitScreenImage();
    followScreens();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->depth() < 24)
            Dialogs::showMessage(window_.get(), QStringLiteral("Orvanta"),
                                 QStringLiteral("We Strongly Recommend You Set Color Depth to 24 bit or more!"));
    }
    chimeLatch_ = false;
    skins_->setProgramFolder(services_.programFolder.isEmpty() ? Files::dataFolder() : services_.programFolder);
    updateFaceInterval();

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
    languages_->findLanguageFiles(skins_->programFolder());

    updateFaceInterval();
    ownerName_ = currentOwnerName();
    layers_->dropFrames();
    applyStayOnTop();
    // One tick of each layer, so every layer has its first frame.
    fleeFromPointer();
    layers_->stepAll();
    faceTimer_->start();
    updateAutostart();
    applyStoredZoom();
    refreshSkinMenu();
    syncMenu();
    connect(window_->faceView(), &FaceView::firstFramePainted, this, &ClockController::afterFirstFrame,
            Qt::QueuedConnection);
    // Should the first frame never be painted (a window manager that keeps the clock
    // unmapped), the information window still comes.
    QTimer::singleShot(kInfoWindowLatestMs, this, &ClockController::afterFirstFrame);
    toggleClockShown();
    // What was loaded needs no save; a change from here on does.
    lastStored_ = currentState();
    // The first face at once rather than a second later.
    onFaceTick();
}

void ClockController::makeTrayIcon() {
    if (trayTried_) return;
    trayTried_ = true;
    // A desktop without a tray is no reason to stop.
    try {
        tray_ = new ClockTrayIcon(this);
        connect(tray_, &ClockTrayIcon::clicked, this, [this] { guarded([&] { toggleClockShown(); }); });
        connect(tray_, &ClockTrayIcon::menuRequested, this, &ClockController::showMenuAt);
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
    if (!info_ && options_.InformationSettings) {
        guarded([&] {
            ensureInfoWindow();
            // As if it had been there before the clock: beneath it, and the clock keeps the focus.
            info_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            applyInformationWindow();
            info_->setAttribute(Qt::WA_ShowWithoutActivating, false);
            if (clockShown_) window_->raise();
        });
    }
    // The bell of the skin chosen at start, held until now.
    sound_->setHeld(false);
}

void ClockController::ensureInfoWindow() {
    if (info_) return;
    pushToModel();
    info_ = new InfoWindow(window_.get(), model_, clock_);
    WorldTimePage* page = info_->worldTimePage();
    connect(page, &WorldTimePage::languageChosen, languages_, &LanguageList::choose);
    connect(languages_, &LanguageList::listChanged, page, &WorldTimePage::showLanguages);
    connect(languages_, &LanguageList::applied, info_, &InfoWindow::retitle);
    connect(info_, &InfoWindow::shownChanged, &model_, &ClockModel::setInfoShown);
    connect(info_, &InfoWindow::moved, &model_, [this](QPoint at) { model_.setInfoPosition(at); });
    // Ctrl+O and Ctrl+S also while the information window is the active one.
    for (const char* name : {"OpenSettings1", "SaveSettings1"})
        if (QAction* a = menu_->action(QLatin1String(name)); a && !a->shortcut().isEmpty()) info_->addAction(a);
    placeInfoWindow();
    page->showLanguages(languages_->entries(), languages_->selectedIndex());
    languages_->applySelected();
    // Made where the store put it: no change to save.
    lastStored_.info = info_->pos();
}

void ClockController::placeInfoWindow() {
    // The four stored positions stop at the first one missing; the clock's came first.
    if (!info_ || !infoTop_) return;
    info_->move(info_->x(), *infoTop_);
    if (infoLeft_) info_->move(*infoLeft_, *infoTop_);
}

void ClockController::shutdown() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    faceTimer_->stop();
    saveTimer_->stop();
    layers_->stopTimers();
    fade_->delayTimer()->stop();
    skins_->setRotating(false);
    // Every tick runs on this thread, so none is under way here: nothing to wait for.
    layers_->cache().clear();
    layers_->dropFrames();
    screenImage_.clear();
    try {
        saveSettings();
    } catch (const std::exception& e) {
        qCDebug(lcSettings) << "settings not stored at exit:" << e.what();
    } catch (...) {
        qCDebug(lcSettings) << "settings not stored at exit";
    }
    // The icon leaves the notification area with the program.
    if (tray_) tray_->icon()->hide();
}

void ClockController::fitScreenImage() {
    // The picture behind the clock spans every screen, in Qt's coordinates, so that the lens
    // reads wherever the clock stands.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || shutDown_) return;
    const QRect desktop = screen->virtualGeometry();
    const int width = std::max(0, desktop.x() + desktop.width()), height = std::max(0, desktop.y() + desktop.height());
    if (width != screenImage_.width() || height != screenImage_.height()) screenImage_.setSize(width, height);
}

void ClockController::followScreens() {
    // Screens that come, go or change give a new picture; queued, so that it is sized once
    // the window system has settled the screens.
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::virtualGeometryChanged, this, &ClockController::fitScreenImage, Qt::QueuedConnection);
    };
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        QMetaObject::invokeMethod(this, &ClockController::fitScreenImage, Qt::QueuedConnection);
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ClockController::fitScreenImage, Qt::QueuedConnection);
}

void ClockController::updateFaceInterval() {
    faceTimer_->setInterval(faceIntervalFor(skins_->skinFolder()));
    layers_->updateTimers(options_.MousePhobia);
}

void ClockController::onFaceTick() {
    if (faceBusy_) return;
    faceBusy_ = true;
    BusyReset reset{faceBusy_};

    FaceInputs in;
    in.options = &options_;
    in.mask = &skins_->mask();
    in.mech = layers_->frame(SkinLayer::mech);
    in.glass = layers_->frame(SkinLayer::glass);
    in.box = layers_->frame(SkinLayer::box);
    in.points = layers_->frame(SkinLayer::points);
    in.dial = skins_->dialRect();
    in.now = clock_->now();
    in.random = random_;
    in.ownerName = ownerName_;
    in.screen = &screenImage_;
    in.window = window_->geometry();
    in.textCache = &textFitCache_;
    in.passCache = &passCache_;
    in.scale = window_->devicePixelRatioF();

    // The lens reads what lies beneath the clock now, where the desktop allows it.
    if (options_.Magnifyer && clockShown_) {
        // The face is composed at device pixels, as composeFace sizes it.
        const auto device = [&](int n) { return in.scale == 1.0 ? n : std::max(1, int(std::lround(n * in.scale))); };
        behind_->refresh(window_->internalWinId(),
                         magnifierSourceArea(in.window, QSize(device(in.mask->width()), device(in.mask->height())),
                                             QSize(screenImage_.width(), screenImage_.height()), in.scale));
    }

    Bitmap24 face;
    lastWorldTime_ = composeFace(in, face);
    pushToModel();
    if (info_) info_->updateLifeStatistics(lastWorldTime_.ElapsedSeconds);
    soundChimes(options_.Sounds, lastWorldTime_.ElapsedSeconds, chimeLatch_, skins_->skinFolder(), *sound_);
    window_->present(face);
    // Screen readers learn what the face shows; the name changes only with the dial.
    if (lastWorldTime_.MarkDivisions != namedDivisions_) {
        namedDivisions_ = lastWorldTime_.MarkDivisions;
        window_->faceView()->setAccessibleName(
            QStringLiteral("Orvanta clock face: world time on a dial of %1 divisions").arg(namedDivisions_));
    }
    noticeChanges();
}

ClockController::StoredState ClockController::currentState() const {
    return {options_, window_->pos(), info_ ? info_->pos() : QPoint(), skins_->skinName()};
}

bool ClockController::StoredState::matches(const ClockController& c) const {
    // Compared in place: this runs on every face tick.
    return clock == c.window_->pos() && info == (c.info_ ? c.info_->pos() : QPoint()) &&
           skinName == c.skins_->skinName() && options == c.options_;
}

void ClockController::noticeChanges() {
    // Started once, not restarted: a stream of changes (a drag, a flight) still saves soon.
    if (!started_ || shutDown_ || saveTimer_->isActive()) return;
    if (!lastStored_.matches(*this)) saveTimer_->start();
}

void ClockController::syncMenu() { menu_->syncFrom(options_); }

void ClockController::onMenuEntry(const MenuEntry* entry, QAction* action) {
    switch (entry->kind) {
        case MenuKind::Toggle: {
            bool& flag = flagRef(options_, entry->flag);
            flag = !flag;
            syncMenu();
            runCommand(entry->command);
            break;
        }
        case MenuKind::GroupItem:
            if (entry->group == OptionGroup::Skin)
                chooseSkin(action);
            else
                selectGroupItem(entry->group, menu_->positionOf(action));
            break;
        case MenuKind::Command:
            runCommand(entry->command);
            break;
        case MenuKind::Submenu:
        case MenuKind::Separator:
            break;
    }
    pushToModel();
}

void ClockController::runCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::ApplyStayOnTop: applyStayOnTop(); break;
        case MenuCommand::CountMousePhobiaClick: countMousePhobiaClick(); break;
        case MenuCommand::ShowInformationWindow: applyInformationWindow(); break;
        case MenuCommand::UpdateAutostart: updateAutostart(); break;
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
    if (const MenuEntry* e = menu_->entryOf(a)) {
        // The menu flips a checkable action before reporting; do the same.
        if (a->isCheckable()) a->setChecked(!a->isChecked());
        onMenuEntry(e, a);
    }
}

void ClockController::selectGroupItem(OptionGroup group, int index) {
    // A click always ends with its item checked, also when it was checked already,
    // and its action runs again.
    setGroupValue(options_, group, index);
    syncMenu();
    switch (group) {
        case OptionGroup::Transparency:
            if (index >= 0 && index <= 9) fade_->applyLevel();
            break;
        case OptionGroup::Zoom:
            applyStoredZoom();
            break;
        default:
            break;
    }
}

void ClockController::applyStoredZoom() {
    // No checked entry: nothing to run, the face keeps its size.
    const Bitmap24& mask = skins_->mask();
    if (mask.isEmpty() || options_.Zoom < 0 || options_.Zoom > 4) return;
    const QSize size = window::zoomSize(options_.Zoom, QSize(mask.width(), mask.height()));
    // A clock that grows near an edge stays on the screen it grew on.
    const WindowRect screen = window_->screenFor(window_->geometry());
    window_->resizeFace(size.width(), size.height());
    window::keepOnScreen(*window_, screen);
}

void ClockController::keepOnScreen() { window::keepOnScreen(*window_); }

void ClockController::recomposeAfterMove() {
    // The lens follows the window at once rather than at the next tick.
    if (options_.Magnifyer) onFaceTick();
}

void ClockController::onFacePressed(QPoint at) { window::dragMouseDown(drag_, *window_, at.x(), at.y()); }

void ClockController::onFaceMoved(QPoint at, bool buttonHeld) {
    if (window::dragMouseMove(drag_, *window_, at.x(), at.y(), buttonHeld)) recomposeAfterMove();
}

void ClockController::onFaceReleased() { window::dragMouseUp(drag_, *window_); }

void ClockController::onFaceEntered() {
    // The enter that follows the closing of our menu gives the pointer back; it did not arrive.
    const bool givenBack = menuClosedAt_ >= 0 && uptime_.elapsed() - menuClosedAt_ < 300;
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
    if (window::mousePhobiaFlight(*window_, options_)) recomposeAfterMove();
}

void ClockController::exit() {
    QCoreApplication::processEvents();
    window_->close();
    QCoreApplication::quit();
}

void ClockController::applyStayOnTop() { window_->setStayOnTop(options_.StayOnTop); }

void ClockController::countMousePhobiaClick() {
    layers_->updateTimers(options_.MousePhobia);
    ++options_.MousePhobiaClicks;
    if (window::mousePhobiaNoticeDue(options_.MousePhobiaClicks, options_.MousePhobia))
        Dialogs::showMessage(window_.get(), QStringLiteral("Orvanta 2007"), window::mousePhobiaNotice());
}

void ClockController::applyInformationWindow() {
    // Asked for before it was made (within the first moments after start): made now.
    if (options_.InformationSettings) ensureInfoWindow();
    if (!info_) return;
    if (options_.InformationSettings)
        info_->show();
    else
        info_->hide();
}

void ClockController::updateAutostart() {
    // A failure to write the entry is not reported; the clock runs on.
    const QString entry = services_.autostartEntry.isEmpty() ? Autostart::entryPath() : services_.autostartEntry;
    autostartPending_ = !Autostart::sync(options_.Autostart, QCoreApplication::applicationFilePath(), entry);
    if (autostartPending_) qCDebug(lcSettings) << "autostart entry not updated:" << entry;
}

void ClockController::saveSettingsFile() {
    const QString path = Dialogs::askSaveSettingsFile(window_.get());
    if (path.isEmpty()) return;
    // A file that cannot be written is not reported.
    if (!ConfigFile::save(path, options_)) qCDebug(lcSettings) << "settings file not written:" << path;
    layers_->stepAll();
}

void ClockController::openSettingsFile() {
    const QString path = Dialogs::askOpenSettingsFile(window_.get());
    if (path.isEmpty()) return;
    ConfigFile::open(path, options_, clock_->now());
    optionsLoaded();
    layers_->stepAll();
}

void ClockController::chooseSkin(QAction* entry) {
    QMenu* skinMenu = menu_->submenu(QStringLiteral("Skin1"));
    if (!entry || !skinMenu) return;
    // Which skin: by the entry's position in the Skin submenu.
    skins_->setRotating(false);
    const QList<QAction*> entries = skinMenu->actions();
    const int position = static_cast<int>(entries.indexOf(entry));
    const int last = static_cast<int>(entries.size()) - 1;
    QString folder;
    if (position <= 0) {
        folder = skins_->programFolder();
        skins_->setSkinName(QString());
    } else if (position == last) {
        skins_->setSkinName(kRandomSkinName);
        const int count = last - 3;  // skin entries between the two separators
        if (count > 0) {
            const int k = random_->bounded(count);
            folder = skins_->installedSkinFolder(skinEntryName(entries[k + 2]));
        } else {
            // No skin installed: the Default skin, until one appears.
            folder = skins_->programFolder();
        }
        skins_->setRotating(true);
    } else {
        // The folder's own name, "&" included: the entry keeps it beside its caption.
        skins_->setSkinName(skinEntryName(entry));
        folder = skins_->installedSkinFolder(skins_->skinName());
    }
    checkOnlySkinEntry(skinMenu, entry);
    options_.Skin = checkedSkinCaption(skinMenu);
    faceTimer_->setInterval(faceIntervalFor(folder));
    skins_->switchTo(folder, options_);
    syncMenu();
    keepOnScreen();
    skins_->ringBell();
}

void ClockController::onSkinMaskLoaded() {
    // A new skin starts at its own size: the 100 % entry (position 2 of the Zoom submenu).
    selectGroupItem(OptionGroup::Zoom, 2);
}

void ClockController::refreshSkinMenu() {
    QMenu* skinMenu = menu_->submenu(QStringLiteral("Skin1"));
    if (!skinMenu) return;
    if (window_->isVisible()) window_->activateWindow();
    rebuildSkinMenu(skinMenu, listSkinFolders(skins_->skinRoots()), skins_->skinName(), window_->windowIcon(),
                    [this](QAction* a) { guarded([&] { chooseSkin(a); }); });
    options_.Skin = checkedSkinCaption(skinMenu);
}

void ClockController::onRotationDue() {
    saveSettings();
    QMenu* skinMenu = menu_->submenu(QStringLiteral("Skin1"));
    if (!skinMenu || skinMenu->actions().isEmpty()) return;
    QAction* random = skinMenu->actions().last();
    if (random->isChecked()) chooseSkin(random);
}

void ClockController::toggleClockShown() {
    const QRect area(window_->x(), window_->y(), window_->width(), window_->height());
    if (clockShown_) {
        window_->hide();
        behind_->left(area, uptime_.elapsed());
    } else {
        // Asked before the window maps, so that the window system's change of how it keeps
        // the windows never shows on the clock; with the lens off, only when it is turned on.
        if (options_.Magnifyer) behind_->goLive(window_->winId());
        // While the clock is away, its area shows what lies behind it.
        behind_->beforeShow(area, uptime_.elapsed());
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

void ClockController::optionsLoaded() {
    syncMenu();
    layers_->updateTimers(options_.MousePhobia);
    pushToModel();
}

void ClockController::pushToModel() {
    model_.setSkinName(skins_->skinName());
    model_.setOptions(options_);
}

void ClockController::followModel() {
    // What the information window and the language list change; everything else of the
    // model is what pushToModel() last gave it.
    const ClockOptions& m = model_.options();
    options_.WorldTimeStart = m.WorldTimeStart;
    options_.Birthday = m.Birthday;
    options_.LastPeriod = m.LastPeriod;
    options_.PeriodBeforeLast = m.PeriodBeforeLast;
    options_.DateOnly = m.DateOnly;
    options_.Units = m.Units;
    options_.LanguageIndex = m.LanguageIndex;
    options_.LanguageName = m.LanguageName;
    if (options_.InformationSettings != m.InformationSettings) {
        options_.InformationSettings = m.InformationSettings;
        syncMenu();
        applyInformationWindow();
    }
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
    // Options a failed start-up left half loaded must not replace the stored ones.
    if (!settingsLoaded_) {
        qCDebug(lcSettings) << "settings not loaded completely; nothing is stored";
        return;
    }
    // An autostart entry that could not be written is tried again with every save.
    if (autostartPending_) updateAutostart();
    syncMenu();
    StoredSettings s;
    s.options = options_;
    if (QMenu* skinMenu = menu_->submenu(QStringLiteral("Skin1"))) {
        for (QAction* a : skinMenu->actions())
            if (a->isCheckable() && a->isChecked()) {
                s.skin = withoutAccessKeys(a->text());
                break;
            }
    }
    for (int i = 0; i < kTopLevelItemCount; ++i) {
        QAction* a = menu_->topLevelAction(i);
        s.topLevelChecks[static_cast<size_t>(i)] = a && a->isCheckable() && a->isChecked();
    }
    s.clockTop = window_->y();
    s.clockLeft = window_->x();
    if (info_) {
        s.infoTop = info_->y();
        s.infoLeft = info_->x();
    } else {
        s.infoTop = infoTop_;
        s.infoLeft = infoLeft_;
    }
    if (!saveStoredSettings(*registry_, s)) {
        qCDebug(lcSettings) << "settings not stored";
        return;
    }
    lastStored_ = currentState();
    saveTimer_->stop();
}

void ClockController::loadSettings() {
    const StoredSettings stored = loadStoredSettings(*registry_, options_, clock_->now());
    // The stored level runs its entry, which also applies it to the window.
    if (QAction* a = menu_->submenuAction(QStringLiteral("ransparency1"), stored.transparencyLevel))
        triggerMenuEntry(a->objectName());

    refreshSkinMenu();
    if (QMenu* skinMenu = menu_->submenu(QStringLiteral("Skin1"))) {
        QAction* chosen = nullptr;
        for (QAction* a : skinMenu->actions())
            if (a->isCheckable() && withoutAccessKeys(a->text()) == stored.skin) {
                chosen = a;
                break;
            }
        // The switch checks the chosen entry alone.
        chooseSkin(chosen ? chosen : menu_->action(QStringLiteral("Default1")));
    }
    // The stored options win over what the skin's Defs.ini chose.
    applyStoredOptions(stored, options_);

    // The four positions stop at the first one missing.
    if (stored.clockTop) {
        window_->move(window_->x(), *stored.clockTop);
        if (stored.clockLeft) {
            window_->move(*stored.clockLeft, *stored.clockTop);
            if (stored.infoTop) {
                infoTop_ = stored.infoTop;
                if (stored.infoLeft) infoLeft_ = stored.infoLeft;
                placeInfoWindow();
            }
        }
        // A position on a monitor that is gone brings the clock onto the primary screen.
        keepOnScreen();
    }
    syncMenu();
    optionsLoaded();
    settingsLoaded_ = true;
}

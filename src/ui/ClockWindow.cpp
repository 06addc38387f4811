#include "ui/ClockWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <exception>

#include "ui/AboutDialog.h"
#include "ui/AppIcons.h"
#include "platform/OwnerName.h"
#include "ui/FaceView.h"
#include "face/Chimes.h"
#include "ui/InfoWindow.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/RegFileStore.h"
#include "platform/SdlSoundPlayer.h"
#include "settings/Autostart.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsStore.h"
#include "skins/LayerAnimation.h"
#include "skins/MaskLoader.h"
#include "window/BehindClock.h"
#include "window/MousePhobia.h"
#include "window/Transparency.h"
#include "window/WindowGeometry.h"
#include "skins/SkinDefinitions.h"
#include "skins/SkinImages.h"
#include "skins/SkinMenu.h"

namespace {
// An error that reaches a handler is reported in the standard box and the program goes on.
template <typename F>
void guarded(QWidget* parent, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Dialogs::showException(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::showException(parent, QStringLiteral("Unknown error"));
    }
}

struct BusyReset {
    bool& flag;
    ~BusyReset() { flag = false; }
};
}  // namespace

ClockWindow::ClockWindow(ClockServices services) : QWidget(nullptr), services_(std::move(services)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvanta"));
    // A desktop gadget: no frame, above the others, no task-bar button (the tray is its handle).
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Canvas::toQColor(kKeyColour));
    setPalette(pal);
    setAutoFillBackground(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    setWindowIcon(AppIcons::programIcon());

    clock_ = services_.clock;
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    random_ = services_.random;
    if (!random_) {
        ownRandom_ = std::make_unique<SystemRandom>();
        random_ = ownRandom_.get();
    }
    registry_ = services_.registry;
    if (!registry_) {
        ownRegistry_ = std::make_unique<RegFileStore>();
        registry_ = ownRegistry_.get();
    }

    sound_ = services_.sound;
    if (!sound_) {
        ownSound_ = std::make_unique<SdlSoundPlayer>();
        sound_ = ownSound_.get();
    }

    screen_ = services_.screen;
    if (!screen_) {
        ownScreen_ = std::make_unique<QtScreenSource>();
        screen_ = ownScreen_.get();
    }
    behind_ = std::make_unique<BehindClock>(*screen_, ScreenImage);
    fade_ = std::make_unique<window::AutoFade>(*this, Options, Timer6);
    uptime_.start();

    paintBox_ = new FaceView(this);
    paintBox_->move(0, 0);
    paintBox_->resize(kFallbackMaskSize, kFallbackMaskSize);
    setFixedSize(kFallbackMaskSize, kFallbackMaskSize);

    menu_ = new OptionMenu(this);
    menu_->onClick = [this](const MenuEntry& e, QAction* a) { guarded(this, [&] { onMenuClick(e, a); }); };
    menu_->onAboutToShow = [this] { guarded(this, [&] { PopupMenu1Popup(); }); };
    connect(menu_->menu(), &QMenu::aboutToHide, this, [this] { menuClosedAt_ = uptime_.elapsed(); });

    Timer1.setOnTimer([this] { guarded(this, [&] { Timer1Timer(); }); });
    Timer2.setOnTimer([this] { guarded(this, [&] { Timer2Timer(); }); });
    Timer6.setOnTimer([this] { guarded(this, [&] { Timer6Timer(); }); });

    paintBox_->onMouseDown = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        guarded(this, [&] { PaintBox1MouseDown(p.x(), p.y()); });
    };
    paintBox_->onMouseMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        guarded(this, [&] { PaintBox1MouseMove(p.x(), p.y(), e->buttons() != Qt::NoButton); });
    };
    paintBox_->onMouseUp = [this](QMouseEvent*) { guarded(this, [&] { PaintBox1MouseUp(); }); };
    paintBox_->onMouseEnter = [this] { guarded(this, [&] { PaintBox1MouseEnter(); }); };
    paintBox_->onMouseLeave = [this] { guarded(this, [&] { PaintBox1MouseLeave(); }); };
    Timer3.setOnTimer([this] { guarded(this, [&] { Timer3Timer(); }); });
    Timer4.setOnTimer([this] { guarded(this, [&] { Timer4Timer(); }); });
    Timer5.setOnTimer([this] { guarded(this, [&] { Timer5Timer(); }); });
    Timer7.setOnTimer([this] { guarded(this, [&] { Timer7Timer(); }); });
}

ClockWindow::~ClockWindow() { FormDestroy(); }

void ClockWindow::FormCreate() {
    if (created_) return;
    created_ = true;

    // 1-2. Screen image at the start-up screen size; the colour-depth warning.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        ScreenImage.setSize(screen->size().width(), screen->size().height());
        if (screen->depth() < 24)
            Dialogs::showMessage(this, QStringLiteral("Orvanta"),
                                 QStringLiteral("We Strongly Recommend You Set Color Depth to 24 bit or more!"));
    }
    // 3. The tray icon; a desktop without a tray is no reason to stop.
    try {
        TrayIcon1 = std::make_unique<ClockTrayIcon>(nullptr);
        TrayIcon1->onClick = [this] { guarded(this, [&] { TrayIcon1Click(); }); };
        TrayIcon1->onMouseDown = [this](Qt::MouseButton b, QPoint p) {
            guarded(this, [&] { TrayIcon1MouseDown(b, p.x(), p.y()); });
        };
    } catch (...) {
        TrayIcon1.reset();
    }
    // 5.
    ChimeLatch = false;
    // 8. The generator seeds itself from the time when it is created.
    // 9.
    ProgramFolder = services_.programFolder.isEmpty() ? Files::programFolder() : services_.programFolder;
    if (!ProgramFolder.endsWith(QLatin1Char('/'))) ProgramFolder += QLatin1Char('/');
    SkinFolder = ProgramFolder;
    // 10.
    ChooseFaceInterval();
    // 12.
    MechFrame.reset();
    MaskImage.clear();
    // 13. The information window, hidden.
    Form3 = new InfoWindow(this, &Options, clock_);
    // 14. The stored options (which also apply the stored skin and its mask).
    loadSettings();
    if (MaskImage.isEmpty()) {
        loadMask(SkinFolder, MaskImage);
        resizeFace(MaskImage.width(), MaskImage.height());
    }
    // 15. The language files retitle the menu (and the information window, once it exists).
    Languages.setTargets(menu_->menu(), Form3);
    Languages.FindLanguageFiles(ProgramFolder);
    // 16-17.
    ChooseFaceInterval();
    OwnerName = currentOwnerName();
    // 18.
    IS1Click();
    // 20.
    MechFrame.reset();
    GlassFrame.reset();
    BoxFrame.reset();
    PointsFrame.reset();
    // 21.
    StayonTop1Click();
    // 22. One tick of each layer timer, so every layer has its first frame.
    Timer2Timer();
    Timer3Timer();
    Timer4Timer();
    Timer5Timer();
    // 23.
    Timer1.setEnabled(true);
    // 24.
    Autostart1Click();
    // 25. The stored zoom.
    applyStoredZoom();
    // 26.
    PopupMenu1Popup();
    syncMenu();
    // 27.
    TrayIcon1Click();
    // The first face at once rather than a second later.
    Timer1Timer();
}

void ClockWindow::FormDestroy() {
    if (destroyed_ || !created_) return;
    destroyed_ = true;
    // 1.
    for (Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7}) t->setEnabled(false);
    // 2. Let a running tick finish.
    QCoreApplication::processEvents();
    QThread::msleep(100);
    QCoreApplication::processEvents();
    // 3-4.
    Cache.clear();
    MaskImage.clear();
    MechFrame.reset();
    GlassFrame.reset();
    BoxFrame.reset();
    PointsFrame.reset();
    ScreenImage.clear();
    // 5.
    try {
        saveSettings();
    } catch (...) {
    }
    // 6. The information window; the icon leaves the notification area.
    delete Form3;
    Form3 = nullptr;
    TrayIcon1.reset();
}

void ClockWindow::ChooseFaceInterval() {
    Timer1.setInterval(::ChooseFaceInterval(SkinFolder));
    updateLayerTimers();
}

void ClockWindow::updateLayerTimers() {
    // A layer with a single frame never changes, so its timer stays off: a still skin wakes
    // the program once a second rather than twenty-one times. Timer2 also runs the
    // mousephobia check.
    const auto animates = [this](SkinLayer l) { return !SkinFolder.isEmpty() && layerAnimates(SkinFolder, l); };
    const auto set = [](Timer& t, bool on) {
        if (t.enabled() != on) t.setEnabled(on);
    };
    set(Timer2, Options.MousePhobia || animates(SkinLayer::mech));
    set(Timer3, animates(SkinLayer::glass));
    set(Timer4, animates(SkinLayer::box));
    set(Timer5, animates(SkinLayer::points));
}

void ClockWindow::Timer2Timer() {
    // The mousephobia flight check comes first, then the frame step.
    MousePhobiaFlight();
    stepMechLayer();
}
void ClockWindow::stepMechLayer() {
    if (!SkinFolder.isEmpty()) stepLayer(SkinLayer::mech, SkinFolder, Cache, MechFrame);
}
void ClockWindow::Timer3Timer() {
    if (!SkinFolder.isEmpty()) stepLayer(SkinLayer::glass, SkinFolder, Cache, GlassFrame);
}
void ClockWindow::Timer4Timer() {
    if (!SkinFolder.isEmpty()) stepLayer(SkinLayer::box, SkinFolder, Cache, BoxFrame);
}
void ClockWindow::Timer5Timer() {
    if (!SkinFolder.isEmpty()) stepLayer(SkinLayer::points, SkinFolder, Cache, PointsFrame);
}

void ClockWindow::stepAllLayers() {
    stepMechLayer();
    Timer3Timer();
    Timer4Timer();
    Timer5Timer();
}

void ClockWindow::Timer1Timer() {
    if (faceBusy_) return;
    faceBusy_ = true;
    BusyReset reset{faceBusy_};

    FaceInputs in;
    in.options = &Options;
    in.mask = &MaskImage;
    in.mech = MechFrame.get();
    in.glass = GlassFrame.get();
    in.box = BoxFrame.get();
    in.points = PointsFrame.get();
    in.dial = dialRect;
    in.now = clock_->now();
    in.random = random_;
    in.ownerName = OwnerName;
    in.screen = &ScreenImage;
    in.window = geometry();
    in.textCache = &textFitCache_;
    in.onElapsed = [this](int64_t elapsed) {
        if (Form3) {
            Form3->updateLifeStatistics(elapsed);
            if (QAction* a = menu_->action(QStringLiteral("IS1"))) a->setChecked(Options.InformationSettings);
        }
    };
    in.onChimes = [this](int64_t elapsed) {
        soundChimes(Options.Sounds, elapsed, ChimeLatch, SkinFolder, *sound_);
    };

    WorkImage = std::make_unique<Bitmap24>();
    lastWorldTime_ = composeFace(in, *WorkImage);
    present(*WorkImage);
    WorkImage.reset();
}

void ClockWindow::syncMenu() { menu_->syncFrom(Options); }

void ClockWindow::onMenuClick(const MenuEntry& entry, QAction* action) {
    switch (entry.kind) {
        case MenuKind::Toggle: {
            bool& flag = flagRef(Options, entry.flag);
            flag = !flag;
            syncMenu();
            const QString name = QString::fromLatin1(entry.name);
            if (name == QLatin1String("StayonTop1")) StayonTop1Click();
            else if (name == QLatin1String("MouseTransparent1")) MouseTransparent1Click();
            else if (name == QLatin1String("IS1")) IS1Click();
            else if (name == QLatin1String("Autostart1")) Autostart1Click();
            break;
        }
        case MenuKind::GroupItem:
            if (entry.group == OptionGroup::Skin)
                Default1Click(action);
            else
                selectGroup(entry.group, menu_->positionOf(action));
            break;
        case MenuKind::Command: {
            const QString name = QString::fromLatin1(entry.name);
            if (name == QLatin1String("About1")) About1Click();
            else if (name == QLatin1String("OpenSettings1")) OpenSettings1Click();
            else if (name == QLatin1String("SaveSettings1")) SaveSettings1Click();
            else if (name == QLatin1String("Exit1")) Exit1Click();
            break;
        }
        case MenuKind::Submenu:
        case MenuKind::Separator:
            break;
    }
}

void ClockWindow::clickMenu(const QString& name) {
    QAction* a = menu_->action(name);
    if (!a) return;
    if (const MenuEntry* e = menu_->entryOf(a)) {
        // The menu flips a checkable action before reporting; do the same.
        if (a->isCheckable()) a->setChecked(!a->isChecked());
        onMenuClick(*e, a);
    }
}

void ClockWindow::selectGroup(OptionGroup group, int index) {
    // A click always ends with its item checked, also when it was checked already,
    // and its action runs again.
    setGroupValue(Options, group, index);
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

void ClockWindow::applyStoredZoom() {
    // No checked entry: nothing to run, the face keeps its size.
    if (MaskImage.isEmpty() || Options.Zoom < 0 || Options.Zoom > 4) return;
    const QSize size = window::zoomSize(Options.Zoom, QSize(MaskImage.width(), MaskImage.height()));
    resizeFace(size.width(), size.height());
    KeepOnScreen();
}

void ClockWindow::KeepOnScreen() { window::KeepOnScreen(*this); }
void ClockWindow::GlideTo(int left, int top) { window::GlideTo(*this, left, top); }

void ClockWindow::recomposeAfterMove() {
    // The lens follows the window at once rather than at the next tick.
    if (Options.Magnifyer) Timer1Timer();
}

void ClockWindow::PaintBox1MouseDown(int x, int y) { window::dragMouseDown(Drag, *this, x, y); }

void ClockWindow::PaintBox1MouseMove(int x, int y, bool buttonHeld) {
    window::dragMouseMove(Drag, *this, x, y, buttonHeld, [this] { recomposeAfterMove(); });
}

void ClockWindow::PaintBox1MouseUp() { window::dragMouseUp(Drag, *this); }
void ClockWindow::PaintBox1MouseEnter() {
    // The enter that follows the closing of our menu gives the pointer back; it did not arrive.
    const bool givenBack = menuClosedAt_ >= 0 && uptime_.elapsed() - menuClosedAt_ < 300;
    fade_->mouseEnter(givenBack);
}
void ClockWindow::PaintBox1MouseLeave() {
    // A popup taking the pointer sends a leave while the pointer still rests on the face.
    const QPoint at = paintBox_->mapFromGlobal(QCursor::pos());
    const QRegion& face = paintBox_->shape();
    fade_->mouseLeave(face.isEmpty() ? paintBox_->rect().contains(at) : face.contains(at));
}
void ClockWindow::Timer6Timer() { fade_->delayElapsed(); }

void ClockWindow::MousePhobiaFlight() {
    window::mousePhobiaFlight(*this, Options, [this] { recomposeAfterMove(); });
}

void ClockWindow::Exit1Click() {
    QCoreApplication::processEvents();
    close();
    QCoreApplication::quit();
}

void ClockWindow::closeEvent(QCloseEvent* e) { e->accept(); }

void ClockWindow::StayonTop1Click() { setStayOnTop(Options.StayOnTop); }
void ClockWindow::MouseTransparent1Click() {
    updateLayerTimers();
    ++Options.MousePhobiaClicks;
    if (window::mousePhobiaNoticeDue(Options.MousePhobiaClicks, Options.MousePhobia))
        Dialogs::showMessage(this, QStringLiteral("Orvanta 2007"), window::mousePhobiaNotice());
}
void ClockWindow::IS1Click() {
    if (!Form3) return;
    if (Options.InformationSettings) Form3->show();
    else Form3->hide();
}
void ClockWindow::Autostart1Click() {
    // A failure to write the entry is not reported; the clock runs on.
    Autostart::sync(Options.Autostart, QCoreApplication::applicationFilePath(),
                    services_.autostartEntry.isEmpty() ? Autostart::entryPath() : services_.autostartEntry);
}
void ClockWindow::SaveSettings1Click() {
    const QString path = Dialogs::askSaveSettingsFile(this);
    if (path.isEmpty()) return;
    ConfigFile::save(path, Options);  // a file that cannot be written is not reported
    stepAllLayers();
}

void ClockWindow::OpenSettings1Click() {
    const QString path = Dialogs::askOpenSettingsFile(this);
    if (path.isEmpty()) return;
    ConfigFile::open(path, Options, clock_->now());
    optionsLoaded();
    stepAllLayers();
}

void ClockWindow::Default1Click(QAction* entry) {
    QMenu* skins = menu_->submenu(QStringLiteral("Skin1"));
    if (!entry || !skins) return;
    // 1-2. Which skin: by the entry's position in the Skin submenu.
    Timer7.setEnabled(false);
    const QList<QAction*> entries = skins->actions();
    const int position = static_cast<int>(entries.indexOf(entry));
    const int last = static_cast<int>(entries.size()) - 1;
    if (position <= 0) {
        SkinFolder = ProgramFolder;
        SkinName.clear();
    } else if (position == last) {
        SkinName = kRandomSkinName;
        const int count = last - 3;  // skin entries between the two separators
        if (count > 0) {
            const int k = random_->Random(count);
            SkinFolder = ProgramFolder + QStringLiteral("Skins/") + skinEntryName(entries[k + 2]) + QLatin1Char('/');
        } else {
            // No skin installed: the Default skin, until one appears.
            SkinFolder = ProgramFolder;
        }
        Timer7.setEnabled(true);
    } else {
        // The folder's own name, "&" included: the entry keeps it beside its caption.
        SkinName = skinEntryName(entry);
        SkinFolder = ProgramFolder + QStringLiteral("Skins/") + SkinName + QLatin1Char('/');
    }
    checkOnlySkinEntry(skins, entry);
    Options.Skin = checkedSkinCaption(skins);
    // 3.
    Cache.clear();
    // 5-7.
    ChooseFaceInterval();
    loadMask(SkinFolder, MaskImage);
    resizeFace(MaskImage.width(), MaskImage.height());
    // 8.
    clickMenu(QStringLiteral("N1001"));
    // 9.
    if (ReadSkinDefinitions(SkinFolder, Options, dialRect))
        stepAllLayers();
    else
        dialRect = DialRect{};  // a skin without its own dial rectangle gets the centred dial, not the last skin's
    syncMenu();
    // 10.
    KeepOnScreen();
    // 11.
    const QString bell = Files::findNoCase(SkinFolder, QStringLiteral("bell.wav"));
    sound_->play(bell.isEmpty() ? SkinFolder + QStringLiteral("bell.wav") : bell);
}

void ClockWindow::PopupMenu1Popup() {
    QMenu* skins = menu_->submenu(QStringLiteral("Skin1"));
    if (!skins) return;
    if (isVisible()) activateWindow();
    rebuildSkinMenu(skins, listSkinFolders(ProgramFolder), SkinName, windowIcon(),
                    [this](QAction* a) { guarded(this, [&] { Default1Click(a); }); });
    Options.Skin = checkedSkinCaption(skins);
}

void ClockWindow::Timer7Timer() {
    saveSettings();
    QMenu* skins = menu_->submenu(QStringLiteral("Skin1"));
    if (!skins || skins->actions().isEmpty()) return;
    QAction* random = skins->actions().last();
    if (random->isChecked()) Default1Click(random);
}

void ClockWindow::TrayIcon1Click() {
    if (ClockVisible) {
        hide();
        behind_->left(QRect(x(), y(), width(), height()), uptime_.elapsed());
    } else {
        // While the clock is away, its area shows what lies behind it.
        behind_->beforeShow(QRect(x(), y(), width(), height()), uptime_.elapsed());
        show();
        raise();
        activateWindow();
    }
    ClockVisible = !ClockVisible;
}

QWidget* ClockWindow::infoWindow() const { return Form3; }

void ClockWindow::optionsLoaded() {
    syncMenu();
    updateLayerTimers();
    if (Form3) Form3->refreshFromOptions();
}

void ClockWindow::About1Click() {
    // The menu stays reachable from the tray while the window is up: one at a time.
    if (Form2) return;
    Form2 = new AboutDialog(this);
    Form2->setWindowModality(Qt::ApplicationModal);
    connect(Form2, &QDialog::finished, this, [this] {
        if (Form2) Form2->deleteLater();
        Form2.clear();
    });
    Form2->show();
}

void ClockWindow::TrayIcon1MouseDown(Qt::MouseButton button, int x, int y) {
    // The menu's own open handler rebuilds the Skin submenu before it shows.
    if (button == Qt::RightButton) menu_->menu()->popup(QPoint(x, y));
}

void ClockWindow::contextMenuEvent(QContextMenuEvent* e) {
    menu_->menu()->popup(e->globalPos());
    e->accept();
}

// IWindowPort

WindowRect ClockWindow::geometry() const { return {x(), y(), width(), height()}; }

void ClockWindow::move(int left, int top) {
    // Keep what the clock is about to cover, while it still shows.
    if (isVisible()) behind_->beforeMove(QRect(x(), y(), width(), height()), QRect(left, top, width(), height()),
                                         uptime_.elapsed());
    QWidget::move(left, top);
}

void ClockWindow::resizeFace(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Keep what a growing clock is about to cover, while it still shows.
    if (isVisible()) behind_->beforeMove(QRect(x(), y(), width(), height()), QRect(x(), y(), w, h), uptime_.elapsed());
    paintBox_->resize(w, h);
    setFixedSize(w, h);
}

void ClockWindow::setOpacity(int alpha) {
    opacity_ = std::clamp(alpha, 0, 255);
    setWindowOpacity(opacity_ / 255.0);
}

int ClockWindow::opacity() const { return opacity_; }

void ClockWindow::setStayOnTop(bool on) {
    const bool wasVisible = isVisible();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible) show();
}

void ClockWindow::present(const Bitmap24& face) { paintBox_->present(face); }

WindowRect ClockWindow::screenRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect r = s->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

QPoint ClockWindow::cursorPos() const { return QCursor::pos(); }

bool ClockWindow::ctrlOrAltDown() const {
    // Asked of the display server: the clock seldom has the keyboard focus.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return m.testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
}

void ClockWindow::setMoveCursor(bool on) {
    if (on)
        paintBox_->setCursor(Qt::SizeAllCursor);
    else
        paintBox_->unsetCursor();
}

WindowRect ClockWindow::workArea() const {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return screenRect();
    const QRect r = s->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void ClockWindow::saveSettings() {
    syncMenu();
    StoredSettings s;
    s.options = Options;
    if (QMenu* skins = menu_->submenu(QStringLiteral("Skin1"))) {
        for (QAction* a : skins->actions())
            if (a->isCheckable() && a->isChecked()) {
                s.skin = a->text().remove(QLatin1Char('&'));
                break;
            }
    }
    for (int i = 0; i < kTopLevelItemCount; ++i) {
        QAction* a = menu_->topLevelAction(i);
        s.topLevelChecks[static_cast<size_t>(i)] = a && a->isCheckable() && a->isChecked();
    }
    s.clockTop = y();
    s.clockLeft = x();
    if (Form3) {
        s.infoTop = Form3->y();
        s.infoLeft = Form3->x();
    }
    saveStoredSettings(*registry_, s);
}

void ClockWindow::loadSettings() {
    const StoredSettings stored = loadStoredSettings(*registry_, Options, clock_->now());
    // The stored level runs its entry's handler, which also applies it to the window.
    if (QAction* a = menu_->submenuAction(QStringLiteral("ransparency1"), stored.transparencyLevel))
        clickMenu(a->objectName());
    Options.LanguageName = stored.options.LanguageName;
    Options.LanguageIndex = stored.options.LanguageIndex;

    PopupMenu1Popup();
    if (QMenu* skins = menu_->submenu(QStringLiteral("Skin1"))) {
        QAction* chosen = nullptr;
        for (QAction* a : skins->actions())
            if (a->isCheckable() && a->text().remove(QLatin1Char('&')) == stored.skin) {
                chosen = a;
                break;
            }
        if (!chosen) chosen = menu_->action(QStringLiteral("Default1"));
        for (QAction* a : skins->actions())
            if (a->isCheckable()) a->setChecked(a == chosen);
        if (chosen) Default1Click(chosen);
    }
    applyStoredOptions(stored, Options);

    if (stored.clockTop) {
        move(x(), *stored.clockTop);
        if (stored.clockLeft) {
            move(*stored.clockLeft, *stored.clockTop);
            if (stored.infoTop && Form3) {
                Form3->move(Form3->x(), *stored.infoTop);
                if (stored.infoLeft) Form3->move(*stored.infoLeft, *stored.infoTop);
            }
        }
    }
    syncMenu();
    optionsLoaded();
}

#pragma once
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "options/ClockModel.h"
#include "settings/SettingsKeeper.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinChooser.h"
#include "skins/SkinInUse.h"
#include "lang/LanguageList.h"
#include "ui/AboutDialog.h"
#include "ui/ClockController.h"
#include "ui/ClockVisibility.h"
#include "ui/ClockWindow.h"
#include "ui/FaceTicker.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "ui/TrayIcon.h"
#include "window/Transparency.h"

// The whole clock as its program makes it, reached the way a test must: its windows among
// the application's top-level windows, its rooms and timers by type and object name in its
// object tree, and its menu entries by name, clicked as a user clicks them.
class ClockUnderTest {
public:
    explicit ClockUnderTest(ClockServices services = {}) {
        const QWidgetList before = QApplication::topLevelWidgets();
        clock_ = std::make_unique<ClockController>(std::move(services));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ClockWindow*>(w); window && !before.contains(w)) window_ = window;
    }

    ClockController& controller() { return *clock_; }
    void start() { clock_->start(); }
    void shutdown() { clock_->shutdown(); }
    void runCommand(ClockCommand command) { clock_->runCommand(command); }
    // The controller goes, with its windows.
    void reset() { clock_.reset(); }

    ClockModel& model() const { return *room<ClockModel>(); }
    const ClockOptions& options() const { return model().options(); }
    ClockWindow* window() const { return window_; }
    OptionMenu* menu() const { return window_->findChild<OptionMenu*>(); }
    AboutDialog* aboutDialog() const { return window_->findChild<AboutDialog*>(); }
    // The information window, once it is made (it has no parent).
    InfoWindow* infoWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* info = qobject_cast<InfoWindow*>(w)) return info;
        return nullptr;
    }
    ClockTrayIcon* trayIcon() const { return room<ClockTrayIcon>(); }
    LanguageList& languages() const { return *room<LanguageList>(); }
    SkinInUse& skinInUse() const { return *room<SkinInUse>(); }
    LayerAnimator& layers() const { return *room<LayerAnimator>(); }
    window::AutoFade& fade() const { return *room<window::AutoFade>(); }
    SettingsKeeper& settings() const { return *room<SettingsKeeper>(); }
    FaceTicker& ticker() const { return *room<FaceTicker>(); }
    QTimer* faceTimer() const { return clock_->findChild<QTimer*>(QStringLiteral("faceTimer")); }
    QTimer* saveTimer() const { return clock_->findChild<QTimer*>(QStringLiteral("saveTimer")); }
    const Bitmap24& screenImage() const { return ticker().screenImage(); }
    const WorldTimeResult& lastWorldTime() const { return ticker().lastWorldTime(); }
    bool clockShown() const { return model().clockShown(); }

    // One face now, as the face timer draws it.
    void onFaceTick() const { ticker().tick(); }
    // The entry of that object name clicked.
    void triggerMenuEntry(const QString& name) const {
        if (QAction* a = menu()->action(name)) a->trigger();
    }
    void chooseSkin(const QString& name) const { room<SkinChooser>()->choose(name); }
    // The option menu opened and closed again: the Skin submenu lists the skins anew.
    void refreshSkinMenu() const {
        QMenu* m = menu()->menu();
        m->popup(window_->mapToGlobal(QPoint(1, 1)));
        m->hide();
    }
    void toggleClockShown() const { room<ClockVisibility>()->toggle(); }
    void saveSettings() const { settings().save(); }

private:
    template <class T>
    T* room() const {
        return clock_->findChild<T*>();
    }

    std::unique_ptr<ClockController> clock_;
    ClockWindow* window_ = nullptr;
};

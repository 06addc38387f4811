#include "ui/MenuCommands.h"

#include <QLocale>

#include "platform/Clock.h"
#include "ui/Dialogs.h"
#include "settings/ConfigFile.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinChooser.h"
#include "ui/AboutDialog.h"
#include "ui/ClockWindow.h"
#include "ui/ClockWindowBehaviour.h"
#include "ui/InfoWindowPresenter.h"
#include "window/MousePhobia.h"

MenuCommands::MenuCommands(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {}

namespace {
// Whether `item` is one of the items of the submenu of that name.
bool itemOf(const char* submenu, const MenuEntry& item) {
    for (const MenuEntry& e : menuEntry(submenu).children)
        if (&e == &item) return true;
    return false;
}
}  // namespace

void MenuCommands::run(const MenuEntry* entry) {
    switch (entry->kind) {
        case MenuKind::Toggle: {
            bool ClockOptions::*const toggle = entry->toggle;
            // The tick says the window is open: chosen while it is minimised, it comes back.
            if (toggle == &ClockOptions::InformationSettings && parts_.info.restoreMinimised()) break;
            if (toggle) parts_.model.edit([toggle](ClockOptions& o) { o.*toggle = !(o.*toggle); });
            runCommand(entry->command);
            break;
        }
        case MenuKind::GroupItem:
            // "Default" is the one item of the Skin submenu's table, which holds no option; the
            // skins' own entries report their names (SkinMenuView).
            if (entry->group)
                selectGroupItem(*entry);
            else
                parts_.skins.choose(QString());
            break;
        case MenuKind::Command:
            runCommand(entry->command);
            break;
        case MenuKind::Submenu:
        case MenuKind::Separator:
            break;
    }
}

void MenuCommands::runCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::CountMousePhobiaClick: countMousePhobiaClick(); break;
        case MenuCommand::ShowAbout: showAbout(); break;
        case MenuCommand::OpenSettingsFile: openSettingsFile(); break;
        case MenuCommand::SaveSettingsFile: saveSettingsFile(); break;
        case MenuCommand::Exit: emit exitRequested(); break;
        case MenuCommand::None: break;
    }
}

void MenuCommands::selectGroupItem(const MenuEntry& item) {
    const GroupField group = item.group;
    const int index = item.position;
    const bool same = group.get(parts_.model.options()) == index;
    parts_.model.edit([group, index](ClockOptions& o) { group.set(o, index); });
    // A click on the checked item runs its action again.
    if (!same) return;
    if (itemOf("ransparency1", item)) parts_.behaviour.applyLevel();
    if (itemOf("Zoom1", item)) parts_.behaviour.zoomNow();
}

void MenuCommands::countMousePhobiaClick() {
    parts_.model.edit([](ClockOptions& o) { ++o.MousePhobiaClicks; });
    const ClockOptions& o = parts_.model.options();
    if (window::mousePhobiaNoticeDue(o.MousePhobiaClicks, o.MousePhobia))
        Dialogs::showMessage(&parts_.window, QStringLiteral("Orvanta 2007"), window::mousePhobiaNotice());
}

void MenuCommands::showAbout() {
    // The menu stays reachable from the tray while the window is up: one at a time.
    if (about_) return;
    about_ = new AboutDialog(&parts_.window);
    about_->setWindowModality(Qt::ApplicationModal);
    connect(about_, &QDialog::finished, this, [this] {
        if (about_) about_->deleteLater();
        about_.clear();
    });
    about_->show();
}

void MenuCommands::openSettingsFile() {
    const QString path = Dialogs::askOpenSettingsFile(&parts_.window);
    if (path.isEmpty()) return;
    const LocalDateTime now = parts_.clock.now();
    parts_.model.edit([&](ClockOptions& o) { ConfigFile::open(path, o, now); });
    parts_.layers.stepAll();
}

void MenuCommands::saveSettingsFile() {
    const QString path = Dialogs::askSaveSettingsFile(&parts_.window);
    if (path.isEmpty()) return;
    QString why;
    if (!ConfigFile::save(path, parts_.model.options(), QLocale::system(), &why))
        Dialogs::showMessage(&parts_.window, QStringLiteral("Orvanta"),
                             QStringLiteral("The settings file %1 could not be saved: %2.").arg(path, why));
    parts_.layers.stepAll();
}

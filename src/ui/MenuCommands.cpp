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
#include "window/MousePhobia.h"

MenuCommands::MenuCommands(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {}

void MenuCommands::run(const MenuEntry* entry) {
    switch (entry->kind) {
        case MenuKind::Toggle: {
            const OptionFlag flag = entry->flag;
            parts_.model.edit([flag](ClockOptions& o) { flagRef(o, flag) = !flagRef(o, flag); });
            runCommand(entry->command);
            break;
        }
        case MenuKind::GroupItem:
            // "Default" is the Skin group's one entry of the table; the skins' own entries
            // report their names (SkinMenuView).
            if (entry->group == OptionGroup::Skin)
                parts_.skins.choose(QString());
            else
                selectGroupItem(entry->group, groupIndexOf(entry));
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
        case MenuCommand::ApplyStayOnTop:
        case MenuCommand::ShowInformationWindow:
        case MenuCommand::UpdateAutostart:
        case MenuCommand::None: break;
    }
}

void MenuCommands::selectGroupItem(OptionGroup group, int index) {
    const bool same = groupValue(parts_.model.options(), group) == index;
    parts_.model.edit([group, index](ClockOptions& o) { setGroupValue(o, group, index); });
    // A click on the checked item runs its action again.
    if (!same) return;
    if (group == OptionGroup::Transparency && index >= 0 && index <= 9) parts_.behaviour.applyLevel();
    if (group == OptionGroup::Zoom) parts_.behaviour.zoomNow();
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

#pragma once
#include <QObject>
#include <QPointer>

#include "options/ClockModel.h"
#include "options/OptionLayout.h"

class AboutDialog;
class ClockWindow;
class ClockWindowBehaviour;
class IClock;
class InfoWindowPresenter;
class LayerAnimator;
class SkinChooser;

// What the option menu's entries do: a toggle or an item changes the model (every view
// follows it); "Default" chooses the Default skin; a click on the checked transparency level
// or zoom applies it again; "Information / Settings" brings its window back while it is
// minimised; About, the settings files and the Mousephobia notice open their windows over
// the clock. Exit is the program's end: it is reported to the one who ends it.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ClockModel& model;
        ClockWindow& window;
        ClockWindowBehaviour& behaviour;
        SkinChooser& skins;
        LayerAnimator& layers;
        IClock& clock;
        InfoWindowPresenter& info;
    };
    MenuCommands(Parts parts, QObject* parent = nullptr);

    // Runs the entry of that layout row, as a click on it does.
    void run(const MenuEntry* entry);

signals:
    void exitRequested();

private:
    void runCommand(MenuCommand command);
    void selectGroupItem(const MenuEntry& item);
    void countMousePhobiaClick();
    void showAbout();
    void openSettingsFile();
    void saveSettingsFile();

    Parts parts_;
    QPointer<AboutDialog> about_;  // child of the clock window while it is open
};

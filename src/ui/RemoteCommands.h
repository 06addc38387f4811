#pragma once
#include <QObject>

#include "platform/SingleInstance.h"

class ClockVisibility;
class MenuCommands;

// The commands a later start of the program sends (orvanta --show, --hide, --toggle, --info,
// --quit): each does what the user's own way to it does, the tray icon's click or the menu's
// entry, so that every view follows as it follows those.
class RemoteCommands : public QObject {
    Q_OBJECT
public:
    RemoteCommands(ClockVisibility& visibility, MenuCommands& menu, QObject* parent = nullptr);

    void run(ClockCommand command);

signals:
    // --quit: the program is asked to end, as a quit signal asks it.
    void quitRequested();

private:
    ClockVisibility& visibility_;
    MenuCommands& menu_;
};

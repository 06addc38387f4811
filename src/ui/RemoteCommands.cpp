/*
 * Turns a ClockCommand into the matching call on the clock's visibility or the option menu. Quit
 * ends nothing here: it only emits quitRequested and leaves the ending to whoever is connected to
 * that signal.
 */
#include "ui/RemoteCommands.h"

#include "options/OptionLayout.h"
#include "ui/ClockVisibility.h"
#include "ui/MenuCommands.h"

RemoteCommands::RemoteCommands(ClockVisibility& visibility, MenuCommands& menu, QObject* parent)
    : QObject(parent), visibility_(visibility), menu_(menu) {}

void RemoteCommands::run(ClockCommand command) {
    switch (command) {
        case ClockCommand::Show: visibility_.bringToView(); break;
        case ClockCommand::Hide: visibility_.hide(); break;
        case ClockCommand::Toggle: visibility_.toggle(); break;
        // The entry "Information / Settings", as a click on it.
        case ClockCommand::Info: menu_.run(&menuEntry("IS1")); break;
        case ClockCommand::Quit: emit quitRequested(); break;
    }
}

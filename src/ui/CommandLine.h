#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/SingleInstance.h"

// What the command line asks of the program: run the clock, or send one command to the clock
// that runs (--show starts one if none does). Qt's own options (-platform, -display,
// -session ...) are left for QApplication.
struct CommandLineRequest {
    enum class Action { RunClock, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunClock;
    std::optional<ClockCommand> command;  // with RunClock: for the running clock
    QString text;  // what to print: usage, version, or the error followed by the usage
    int exitCode = 0;
};

// `arguments` as in main's argv, the program's name first.
CommandLineRequest parseCommandLine(const QStringList& arguments);

// Whether to run through XWayland: a Wayland session that also offers an X display, and
// the user chose no platform (neither $QT_QPA_PLATFORM nor -platform). There the clock
// keeps its shape, its position, stay-on-top and the lens, which native Wayland denies it.
bool runThroughXWayland(const QStringList& arguments, const QString& waylandDisplay, const QString& x11Display,
                        const QString& qpaPlatform);

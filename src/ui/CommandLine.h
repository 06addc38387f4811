#pragma once
#include <QString>
#include <QStringList>

// What the command line asks of the program. The clock itself takes no options; Qt's own
// (-platform, -display, -session ...) are left for QApplication.
struct CommandLineRequest {
    enum class Action { RunClock, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunClock;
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

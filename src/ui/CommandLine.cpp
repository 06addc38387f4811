/*
 * Turns the program's argument list into one CommandLineRequest and decides from the session's
 * settings whether X11 should be preferred under Wayland. Nothing here prints, exits or reads the
 * environment: the caller passes everything in and acts on the returned action, text and exit
 * code. Parsing registers the clock's options beside Qt's, then checks in a fixed order: malformed
 * input, stray words, help, version, and last the commands, of which one may be given.
 */
#include "ui/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "ProgramVersion.h"

namespace {

// Written by hand, not generated from the parser's options: a command added to the table in
// parseCommandLine() needs its line here too.
QString usage(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "A skinnable analogue desktop clock of your own world time.\n"
               "Everything is set through the option menu: click the clock (or its tray icon)\n"
               "with the right mouse button.\n"
               "\n"
               "Options:\n"
               "  -h, --help     Show this help and exit.\n"
               "  -v, --version  Show the version and exit.\n"
               "\n"
               "Commands for the clock that runs on this display (one at a time):\n"
               "  --show         Show the clock and bring it forward; start one if none runs.\n"
               "  --hide         Hide the clock (the tray icon stays).\n"
               "  --toggle       Hide a shown clock, show a hidden one.\n"
               "  --info         Open or close the information window, as its menu entry does.\n"
               "  --quit         End the clock, as Exit does; the settings are stored.\n"
               "A command exits with 0 once the clock has taken it, and with 1 and a line on\n"
               "standard error when no clock runs. A start without a command brings a running\n"
               "clock to view.\n"
               "\n"
               "Qt's own options (-platform, -display, -style ...) are accepted as well.\n")
        .arg(program);
}

}  // namespace

CommandLineRequest parseCommandLine(const QStringList& arguments) {
    // Only the file name is kept, so "/usr/bin/orvanta" shows as "orvanta" in the usage and the
    // error lines.
    const QString program = arguments.isEmpty() ? QStringLiteral("orvanta") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Qt's options are written with one dash ("-platform xcb"); so is everything else here.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With single-dash words read as long options, short ones can't be bundled: "-hv" is looked up
    // as one option named "hv" and refused.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // This table serves twice, to register the options and later to find which were given, so a
    // new entry is parsed without further code.
    const std::pair<const char*, ClockCommand> commands[] = {{"show", ClockCommand::Show},
                                                              {"hide", ClockCommand::Hide},
                                                              {"toggle", ClockCommand::Toggle},
                                                              {"info", ClockCommand::Info},
                                                              {"quit", ClockCommand::Quit}};
    for (const auto& [name, command] : commands) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    // Options that QGuiApplication and QApplication take for themselves.
    for (const char* valued : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                               "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "session", "display",
                               "name", "style", "stylesheet", "qmljsdebugger", "visual"}) {
        // The value name makes the option take a value. Without it, the "xcb" of "-platform xcb"
        // would count as a stray word and be refused below.
        QCommandLineOption o(QString::fromLatin1(valued), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* flag : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption o(QString::fromLatin1(flag));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLineRequest request;
    // parse() reports failure to us, where process() would print and end the program itself. An
    // unknown option or a missing value ends here, even beside --help.
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = program + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\n\n") + usage(program);
        request.exitCode = 2;
    } else if (!parser.positionalArguments().isEmpty()) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = program + QStringLiteral(": unexpected argument '") + parser.positionalArguments().first() +
                       QStringLiteral("'\n\n") + usage(program);
        request.exitCode = 2;
    } else if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        request.text = usage(program);
    } else if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.text = QStringLiteral("Orvanta %1\n").arg(QStringLiteral(ORVANTA_VERSION));
    } else {
        // Names are gathered in the table's order, not the typed one: "--quit --show" is reported
        // as "--show and --quit". A repeated "--show --show" counts once and passes. With none
        // given, the command stays empty and the action RunClock.
        QStringList given;
        for (const auto& [name, command] : commands)
            if (parser.isSet(QString::fromLatin1(name))) {
                given << QStringLiteral("--") + QString::fromLatin1(name);
                request.command = command;
            }
        if (given.size() > 1) {
            request.action = CommandLineRequest::Action::Refuse;
            // The loop left the last match in place; a refused request must carry no command.
            request.command.reset();
            request.text = program + QStringLiteral(": one command at a time, not ") + given.join(QStringLiteral(" and ")) +
                           QStringLiteral("\n\n") + usage(program);
            request.exitCode = 2;
        }
    }
    return request;
}

bool runThroughXWayland(const QStringList& arguments, const QString& waylandDisplay, const QString& x11Display,
                        const QString& qpaPlatform) {
    if (waylandDisplay.isEmpty() || x11Display.isEmpty() || !qpaPlatform.isEmpty()) return false;
    // Both dash styles count, with the value as the next word or after "=". The match is exact up
    // to there, so "-platformtheme" is not taken for a choice of platform.
    for (const QString& a : arguments)
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform") ||
            a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            return false;
    return true;
}

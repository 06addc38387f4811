/*
 * Table-driven checks of how start arguments become a decision. One parser turns the full argument
 * list into a request holding an action, an exit code, a text and an optional command; the first
 * two tests check different parts of that request. The last test covers a separate yes/no
 * decision, taken from the arguments plus three strings handed in by the caller, so no case has to
 * change the process environment.
 */
#include <gtest/gtest.h>

#include "ProgramVersion.h"
#include "PrintQString.h"
#include "ui/CommandLine.h"

namespace {

using Action = CommandLineRequest::Action;

// Qt's own options pass together with their values, but "-platform" without one is refused with
// code 2. Repeating a command in either spelling ("--show", "-show") still runs the clock, while
// two different ones are a conflict.
TEST(CommandLine, HelpVersionQtOptionsAndRefusals) {
    const struct Case {
        QStringList args;
        Action action;
        int exitCode;
        const char* text;  // a part of what is printed
    } cases[] = {
        {{}, Action::RunClock, 0, ""},
        {{"-platform", "xcb"}, Action::RunClock, 0, ""},
        {{"-session", "1234abc", "-style", "Fusion"}, Action::RunClock, 0, ""},
        {{"--help"}, Action::ShowHelp, 0, "--version"},
        {{"--help"}, Action::ShowHelp, 0, "right mouse button"},
        {{"-h"}, Action::ShowHelp, 0, "Usage: orvanta"},
        {{"--version"}, Action::ShowVersion, 0, "Orvanta " ORVANTA_VERSION "\n"},
        {{"-v"}, Action::ShowVersion, 0, "Orvanta " ORVANTA_VERSION},
        {{"--colour", "red"}, Action::Refuse, 2, "Unknown option 'colour'"},
        {{"-x"}, Action::Refuse, 2, "Usage: orvanta"},
        {{"clock.orv"}, Action::Refuse, 2, "unexpected argument 'clock.orv'"},
        {{"-platform"}, Action::Refuse, 2, "Usage:"},
        {{"--help"}, Action::ShowHelp, 0, "--toggle"},
        {{"--hide", "--quit"}, Action::Refuse, 2, "one command at a time, not --hide and --quit"},
        {{"--show", "-show"}, Action::RunClock, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // The program path comes first, as in argv, so a case's own arguments start at index 1.
        const CommandLineRequest r = parseCommandLine(QStringList{QStringLiteral("/usr/bin/orvanta")} + c.args);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Matching a part lets "--help" fill three rows, each looking for a different piece of the
        // same text.
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.text))) << r.text.toStdString();
    }
}

TEST(CommandLine, CommandsForTheRunningClock) {
    const struct {
        QStringList args;
        // Empty means a plain start; a command comes with RunClock, not with an action of its own.
        std::optional<ClockCommand> command;
    } cases[] = {
        {{}, std::nullopt},
        {{"--show"}, ClockCommand::Show},
        {{"--hide"}, ClockCommand::Hide},
        {{"--toggle"}, ClockCommand::Toggle},
        {{"--info"}, ClockCommand::Info},
        {{"--quit", "-platform", "xcb"}, ClockCommand::Quit},
        {{"-display", ":3", "-toggle"}, ClockCommand::Toggle},
    };
    for (const auto& c : cases) {
        const CommandLineRequest r = parseCommandLine(QStringList{"orvanta"} + c.args);
        EXPECT_EQ(r.action, Action::RunClock) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.command, c.command) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, XWaylandWhenTheSessionOffersItAndNoPlatformWasChosen) {
    const struct {
        QStringList args;
        // A platform named in qpa or in the arguments, in either spelling, turns the first row's
        // true into false.
        const char *wayland, *x11, *qpa;
        bool xwayland;
    } cases[] = {
        {{}, "wayland-0", ":0", "", true},
        {{}, "wayland-0", "", "", false},    // no XWayland
        {{}, "", ":0", "", false},           // plain X11
        {{}, "wayland-0", ":0", "wayland", false},
        {{"-platform", "wayland"}, "wayland-0", ":0", "", false},
        {{"--platform=wayland"}, "wayland-0", ":0", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runThroughXWayland(QStringList{"orvanta"} + c.args, c.wayland, c.x11, c.qpa), c.xwayland)
            << c.wayland << " " << c.x11 << " " << c.qpa << " " << c.args.join(' ').toStdString();
}

}  // namespace

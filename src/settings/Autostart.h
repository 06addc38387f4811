#pragma once
#include <QString>

// Starting the clock at logon: an XDG autostart entry that exists exactly while the
// option is set. Failures are ignored by the caller; the clock runs on.
namespace Autostart {
// ${XDG_CONFIG_HOME:-$HOME/.config}/autostart/Orvanta.desktop
QString entryPath();
// The program path as one argument of a desktop entry's Exec key.
QString quoteExecArgument(const QString& path);
// A desktop entry's string value (TryExec): backslashes, tabs and a leading space escaped.
QString escapeStringValue(const QString& value);
// The whole Exec value that starts the program at `programPath`.
QString execLine(const QString& programPath);
bool writeEntry(const QString& programPath, const QString& entryFile = entryPath());
bool removeEntry(const QString& entryFile = entryPath());
// Writes the entry when `on`, removes it otherwise.
bool sync(bool on, const QString& programPath, const QString& entryFile = entryPath());
}  // namespace Autostart

#pragma once
#include <QString>

// Starting the clock at logon: an XDG autostart entry that exists exactly while the
// option is set. Failures are ignored by the caller; the clock runs on.
namespace Autostart {
// ${XDG_CONFIG_HOME:-$HOME/.config}/autostart/Orvanta.desktop
QString entryPath();
// The program path as one argument of a desktop entry's Exec key.
QString quoteExecArgument(const QString& path);
bool writeEntry(const QString& programPath, const QString& entryFile = entryPath());
bool removeEntry(const QString& entryFile = entryPath());
// Writes the entry when `on`, removes it otherwise.
bool sync(bool on, const QString& programPath, const QString& entryFile = entryPath());
}  // namespace Autostart

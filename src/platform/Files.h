#pragma once
#include <QString>

// File lookups inside the program and skin folders. Skins come from a platform whose
// file names ignore letter case, so a name is found in any case, an exact match first.
namespace Files {
// Full path of `name` inside `folder` (which ends with a separator), or an empty text.
QString findNoCase(const QString& folder, const QString& name);
bool existsNoCase(const QString& folder, const QString& name);
// The folder of the running program with a trailing separator.
QString programFolder();
// The folder of the program's data (the Default skin, "Skins/", the language files) with a
// trailing separator: <prefix>/share/orvanta/ beside an installed <prefix>/bin/orvanta, else
// the program's own folder (a build folder holds its data next to the program).
QString dataFolder();
}  // namespace Files

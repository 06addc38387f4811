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
}  // namespace Files

#include "lang/LanguageFile.h"

#include <memory>

#include "platform/IniFile.h"
#include "platform/Logging.h"

LanguageLookup readLanguageFile(const QString& path) {
    // An empty path names no file: every key keeps its built-in text.
    auto file = std::make_shared<const IniFile>(path.isEmpty() ? IniFile() : IniFile(path));
    if (!path.isEmpty() && !file->loaded()) qCDebug(lcLang) << "language file not readable, built-in texts:" << path;
    return [file](const QString& section, const QString& key, const QString& fallback) {
        return file->readString(section, key, fallback);
    };
}

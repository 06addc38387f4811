#include "lang/LanguageFile.h"

#include <memory>

#include "platform/IniFile.h"
#include "platform/Logging.h"

LanguageLookup readLanguageFile(const QString& path) {
    // An empty path names no file: every key keeps its built-in text.
    auto file = std::make_shared<const IniFile>(path.isEmpty() ? IniFile() : IniFile(path));
    if (!path.isEmpty() && !file->loaded())
        qCDebug(lcLang) << "language file" << FileIo::describe(file->readStatus()) << "- built-in texts:" << path;
    return [file](const QString& section, const QString& key, const QString& fallback) {
        return file->readString(section, key, fallback);
    };
}

QString readLanguageName(const QString& path) {
    const QString unknown = QStringLiteral("Unknown");
    QByteArray bytes;
    const FileIo::ReadStatus status = FileIo::readRegularFile(path, FileIo::kMaxTextFileBytes, bytes);
    if (status != FileIo::ReadStatus::Ok) {
        qCDebug(lcLang) << "language file" << FileIo::describe(status) << "- listed as unknown:" << path;
        return unknown;
    }
    return IniFile::readValue(bytes, QStringLiteral("Main"), QStringLiteral("Language")).value_or(unknown);
}

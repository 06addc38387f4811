/*
 * Turns a language file into a lookup for every text, or reads just its name for the list. The
 * lookup keeps the parsed file for as long as someone holds it, while the name is taken from the
 * raw bytes, which are dropped on return.
 */
#include "lang/LanguageFile.h"

#include <memory>

#include "platform/IniFile.h"
#include "platform/Logging.h"

namespace {

// Sizes are UTF-16 units: a longer text keeps 1024 of them, or 1023 when the unit at index 1023 is
// the first half of a pair.
QString cutToCaption(QString text, const QString& section, const QString& key, const QString& path) {
    if (text.size() <= kMaxTextChars) return text;
    qCDebug(lcLang).nospace() << "[" << section << "] " << key << " holds " << text.size() << " characters; the first "
                              << kMaxTextChars << " are shown: " << path;
    // Not between the two halves of a surrogate pair.
    text.truncate(text.at(kMaxTextChars - 1).isHighSurrogate() ? kMaxTextChars - 1 : kMaxTextChars);
    return text;
}

}  // namespace

LanguageLookup readLanguageFile(const QString& path) {
    // An empty path names no file: every key keeps its built-in text.
    auto file = std::make_shared<const IniFile>(path.isEmpty() ? IniFile() : IniFile(path));
    if (!path.isEmpty() && !file->loaded())
        qCDebug(lcLang) << "language file" << FileIo::describe(file->readStatus()) << "- built-in texts:" << path;
    // The file is captured by shared pointer, so copies of the lookup share one parsed file, freed
    // with the last copy.
    return [file](const QString& section, const QString& key, const QString& fallback) {
        return cutToCaption(file->readString(section, key, fallback), section, key, file->path());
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
    const QString main = QStringLiteral("Main"), language = QStringLiteral("Language");
    return cutToCaption(IniFile::readValue(bytes, main, language).value_or(unknown), main, language, path);
}

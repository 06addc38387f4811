#pragma once
#include <QString>

#include "platform/RegistryStore.h"

// The per-user key kept in a text file in the syntax of exported registry files (REGEDIT5,
// UTF-8). A save writes a temporary file beside the old one, flushes it to disk and renames
// it over the old one, so a crash leaves the old or the new file, never a torn one. A file
// that cannot be parsed is kept beside as a backup copy and the store starts empty.
class RegFileStore : public MemoryRegistryStore {
public:
    // `path` empty: ${XDG_CONFIG_HOME:-$HOME/.config}/Quenlis/Orvanta.reg
    explicit RegFileStore(QString path = QString());

    static QString defaultPath();
    static constexpr const char* kKeyPath = "HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta";

    bool open() override;   // reads the file into memory at the first open; later opens keep what is there
    bool close() override;  // saves atomically when something was written since open()

    bool writeInteger(const QString& name, int32_t value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool writeBinary(const QString& name, const QByteArray& value) override;

    const QString& path() const { return path_; }
    // The backup made of an unreadable file, if any, in this run.
    const QString& backupPath() const { return backupPath_; }

    // The file's text for a set of values, and the values of a text (false: not parseable).
    static QByteArray serialize(const std::map<QString, Value>& values);
    static bool parse(const QByteArray& text, std::map<QString, Value>& values);

private:
    QString path_;
    QString backupPath_;
    bool loaded_ = false;
    bool dirty_ = false;
};

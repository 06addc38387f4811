#pragma once
#include <QString>

#include "platform/RegistryStore.h"

// The per-user key kept in a text file in the syntax of exported registry files (REGEDIT5,
// UTF-8). A save replaces the file only once the new one is completely on the disk, so a
// crash or a full disk leaves the old or the new file, never a torn or empty one; a save that
// failed is made again by the next one.
//
// Reading keeps whatever it can, and never loses what it could not read:
// - a file read line by line keeps every value that parses (a line that is no UTF-8 is read
//   as Latin-1); when any line could not be kept as it was written, a copy of the whole file is kept beside (`Orvanta.reg.bad-<time>`);
// - a file that cannot be read as a store at all (no header, not a regular file, far too
//   large, a loop of links, a link that leads nowhere) is moved aside whole under that name, the link itself rather
//   than its target, and the next save writes a new file in its place;
// - a file we may not read is left alone, and nothing is saved over it.
// A store that reads well is saved through its link, if it is one.
class RegFileStore : public MemoryRegistryStore {
public:
    // Far above any real store (a few kilobytes).
    static constexpr qint64 kMaxFileBytes = 4LL * 1024 * 1024;

    // `path` empty: ${XDG_CONFIG_HOME:-$HOME/.config}/Quenlis/Orvanta.reg
    explicit RegFileStore(QString path = QString());

    // The default place; the home folder comes from the user database when $HOME is unset.
    // Empty when there is no home folder at all: such a store never saves.
    static QString defaultPath();
    static constexpr const char* kKeyPath = "HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta";

    bool open() override;   // reads the file into memory at the first open; later opens keep what is there
    // Saves when something was written since the last successful save. False when the file
    // could not be replaced (it is then as it was) or may not be saved over.
    bool close() override;
    QString failure() const override { return failure_; }
    // This store is read but never written; every save that has something to write fails
    // with `why` (a sentence for the user).
    void refuseSaving(const QString& why) { refusal_ = why; }

    bool writeInteger(const QString& name, int32_t value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool writeBinary(const QString& name, const QByteArray& value) override;

    const QString& path() const { return path_; }
    // Where the file, or a copy of it, was kept aside in this run; empty when it was not.
    const QString& backupPath() const { return backupPath_; }
    // The file may not be read, so nothing is saved over it in this run.
    bool savingBlocked() const { return blocked_; }

    enum class ParseResult {
        Complete,      // every line was understood and kept
        LinesDropped,  // the values that parse are kept; some lines were not
        NotAStore,     // no header: the text is something else
    };
    // The file's text for a set of values, and the values of a text.
    static QByteArray serialize(const std::map<QString, Value>& values);
    static ParseResult parse(const QByteArray& text, std::map<QString, Value>& values);

private:
    // A free name beside the file for what is kept aside.
    QString freeBackupPath() const;
    // Moves the unreadable file (or link) aside; false when it is still in the way.
    bool moveAside();
    // Writes the copy of a damaged file; false when it could not be made yet.
    bool keepCopy();

    QString path_;
    QString backupPath_;
    QString failure_;
    QString refusal_;
    QByteArray pendingCopy_;  // a damaged file's bytes until their copy is on the disk
    bool moveAsidePending_ = false;
    bool blocked_ = false;
    bool loaded_ = false;
    bool dirty_ = false;
};

#pragma once
#include <QString>
#include <memory>

#include "platform/FileLock.h"
#include "platform/RegFileStore.h"

// One clock of a user writes the settings file; a clock of the same user on another
// display that finds it taken reads the file and leaves it alone (its saves fail, saying why,
// so its user is told). The lock is a file beside the settings (`<file>.lock`), held while
// this object lives; the kernel frees the lock of a clock that died.
class SettingsFileLock {
public:
    // `settingsPath` empty: the default place of the settings file. Its folder is made.
    explicit SettingsFileLock(const QString& settingsPath = QString());
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    // The store this clock uses: the file itself, read but never written when another clock
    // holds the lock.
    RegFileStore& store() { return *store_; }
    bool readOnly() const { return readOnly_; }
    // Why this clock writes the settings without holding the lock (something else than a
    // lock file lies at its path), as a sentence; empty when it holds the lock or only reads.
    const QString& unlockedBecause() const { return unlockedBecause_; }
    // The lock goes now; for an end of the process that runs no destructor.
    void release() { lock_.unlock(); }

private:
    FileLock lock_;
    std::unique_ptr<RegFileStore> store_;
    bool readOnly_ = false;
    QString unlockedBecause_;
};

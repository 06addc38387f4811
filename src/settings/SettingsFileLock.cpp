#include "settings/SettingsFileLock.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Logging.h"

namespace {
QString settingsFile(const QString& path) { return path.isEmpty() ? RegFileStore::defaultPath() : path; }
}  // namespace

SettingsFileLock::SettingsFileLock(const QString& settingsPath) : lock_(settingsFile(settingsPath) + QStringLiteral(".lock")) {
    const QString path = settingsFile(settingsPath);
    store_ = std::make_unique<RegFileStore>(path);
    // No home folder: no lock either (its name would be relative to wherever we started);
    // the store says why it saves nothing.
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Only a dead holder frees the lock, never its age: a clock runs for months.
    lock_.setStaleLockTime(0);
    // A lock that cannot be made at all (a folder we may not write) is no other clock:
    // this one writes, as it would without the lock.
    readOnly_ = !lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError;
    if (readOnly_) {
        qCDebug(lcSettings) << "another clock writes" << path << "- this one only reads it";
        store_->refuseSaving(
            QStringLiteral("Another Orvanta clock of yours, on another display, keeps them in %1.").arg(path));
    }
}

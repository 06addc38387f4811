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
    switch (lock_.tryLock()) {
        case FileLock::Result::Locked: break;
        case FileLock::Result::HeldElsewhere:
            readOnly_ = true;
            qCDebug(lcSettings) << "another clock writes" << path << "- this one only reads it";
            store_->refuseSaving(
                QStringLiteral("Another Orvanta clock of yours, on another display, keeps them in %1.").arg(path));
            break;
        case FileLock::Result::NotALockFile:
            // Something else than a lock lies there (a FIFO, a folder): it is no other clock,
            // so this one writes, as it would without the lock, and says why it holds none.
            unlockedBecause_ = lock_.problem() + QStringLiteral(" The settings are stored without it.");
            qCDebug(lcSettings) << unlockedBecause_;
            break;
        case FileLock::Result::Failed:
            // A lock that cannot be made at all (a folder we may not write) is no other clock either.
            qCDebug(lcSettings) << "no settings lock:" << lock_.problem();
            break;
    }
}

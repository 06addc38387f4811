/*
 * Decides when the model needs saving by comparing it with a snapshot of what the store last held.
 * The caller applies what read() returns and then calls loaded(), which takes the first snapshot;
 * until then changes start no timer and save() refuses. A successful save renews the snapshot,
 * while a failed one keeps the old, so the difference remains for a later attempt.
 */
#include "settings/SettingsKeeper.h"

#include <QTimer>

#include "platform/Logging.h"

namespace {
// The store names the Default skin and the rotation by words; a skin by its folder's name.
ClockOptions asStored(ClockOptions options) {
    // saveStoredSettings() leaves out an empty skin name, so the default skin needs a word of its
    // own to be written at all.
    if (options.Skin.isEmpty())
        options.Skin = QStringLiteral("Default");
    else if (options.Skin == kRandomSkinName)
        options.Skin = QStringLiteral("Random");
    return options;
}
}  // namespace

SettingsKeeper::SettingsKeeper(ClockModel& model, IRegistryStore& store, QObject* parent)
    : QObject(parent), model_(model), store_(store), saveTimer_(new QTimer(this)) {
    saveTimer_->setObjectName(QStringLiteral("saveTimer"));
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, &SettingsKeeper::save);
    connect(&model_, &ClockModel::changed, this, &SettingsKeeper::noticeChange);
}

StoredSettings SettingsKeeper::read(const LocalDateTime& now) {
    return loadStoredSettings(store_, model_.options(), now);
}

void SettingsKeeper::loaded() {
    loaded_ = true;
    lastStored_ = snapshot();
    saveTimer_->stop();
}

void SettingsKeeper::infoWindowPlaced() {
    lastStored_.info = model_.infoPosition();
    // Only the information window's part of the snapshot was renewed, so a pending option change
    // keeps its timer.
    if (!hasUnsavedChanges()) saveTimer_->stop();
}

SettingsKeeper::Snapshot SettingsKeeper::snapshot() const {
    return {model_.options(), model_.clockPosition(), model_.infoPosition()};
}

bool SettingsKeeper::hasUnsavedChanges() const { return !(snapshot() == lastStored_); }

void SettingsKeeper::noticeChange() {
    // Started once, not restarted: a stream of changes (a drag, a flight) still saves soon.
    if (!loaded_ || stopped_ || saveTimer_->isActive()) return;
    if (hasUnsavedChanges()) saveTimer_->start();
}

void SettingsKeeper::stop() {
    stopped_ = true;
    saveTimer_->stop();
}

bool SettingsKeeper::save() {
    if (!loaded_) {
        qCDebug(lcSettings) << "settings not loaded completely; nothing is stored";
        return false;
    }
    // Emitted before the model is read, so what a directly connected slot changes there is still
    // part of this save.
    emit aboutToSave();
    WindowPositions positions;
    const QPoint clock = model_.clockPosition();
    positions.clockTop = clock.y();
    positions.clockLeft = clock.x();
    if (const auto info = model_.infoPosition()) {
        positions.infoTop = info->y();
        positions.infoLeft = info->x();
    }
    if (!saveStoredSettings(store_, asStored(model_.options()), positions)) {
        const QString why = store_.failure();
        qCDebug(lcSettings) << "settings not stored:" << why;
        emit storeFailed(why);
        return false;
    }
    lastStored_ = snapshot();
    saveTimer_->stop();
    return true;
}

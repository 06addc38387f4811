#pragma once
#include <QObject>

#include "options/ClockModel.h"
#include "platform/Clock.h"
#include "platform/RegistryStore.h"
#include "settings/SettingsStore.h"

class QTimer;

// Keeps the model in the per-user store: reads it at start-up, writes it a few seconds after
// a change (one save for a stream of changes such as a drag) and whenever asked (every end
// of the program, every minute of the Random rotation). The store is written from the model
// only. Nothing is written before a load has run to its end, so options a failed start left
// half loaded never replace the stored ones.
class SettingsKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 2000;

    SettingsKeeper(ClockModel& model, IRegistryStore& store, QObject* parent = nullptr);

    // Reads every stored value; the caller applies them in its own order and then calls
    // loaded().
    StoredSettings read(const LocalDateTime& now);
    // The load has run to its end: what the model holds now is what the store holds.
    void loaded();
    // The information window was placed where the model says, or at its first place: that is
    // no change of the user's to store.
    void infoWindowPlaced();

    // Writes the model now. False when nothing was written (not loaded yet, or the store
    // failed; the next change or end tries again).
    bool save();
    // Whether the model differs from what the last save (or the load) left in the store.
    bool hasUnsavedChanges() const;
    // No more delayed saves (the program ends; its last save is asked for explicitly).
    void stop();

    QTimer* saveTimer() const { return saveTimer_; }

signals:
    // Before every save (an autostart entry that could not be written is tried again).
    void aboutToSave();
    // A save found something to store and could not: `why` is the store's sentence for the
    // user. The model is kept, and the next change or end tries again.
    void storeFailed(const QString& why);

private:
    struct Snapshot {
        ClockOptions options;
        QPoint clock;
        std::optional<QPoint> info;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    void noticeChange();

    ClockModel& model_;
    IRegistryStore& store_;
    QTimer* saveTimer_;
    Snapshot lastStored_;
    bool loaded_ = false;
    bool stopped_ = false;
};

#pragma once
#include <QObject>
#include <QString>

class ClockModel;
struct ClockOptions;

// Keeps the autostart entry as the "Autostart" option says: written or removed at start and
// at every change of the option. An entry that could not be written is not reported (the
// clock runs on) and is tried again at the next save of the settings (retry()).
class AutostartKeeper : public QObject {
    Q_OBJECT
public:
    AutostartKeeper(const ClockModel& model, QString programPath, QString entryFile, QObject* parent = nullptr);

    // The entry as the option says now (at the end of the start's load); from here on it
    // follows every change of the option.
    void start();
    // Tries again when the last write failed.
    void retry();

private:
    void followOptions(const ClockOptions& before);
    void sync();

    const ClockModel& model_;
    QString programPath_;
    QString entryFile_;
    bool started_ = false;
    bool pending_ = false;
};

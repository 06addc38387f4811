/*
 * Brings the autostart entry in line with the option at start() and at each later change, and
 * remembers a failed attempt in pending_ so that retry() can repeat it.
 */
#include "settings/AutostartKeeper.h"

#include "options/ClockModel.h"
#include "platform/Logging.h"
#include "settings/Autostart.h"

AutostartKeeper::AutostartKeeper(const ClockModel& model, QString programPath, QString entryFile, QObject* parent)
    : QObject(parent), model_(model), programPath_(std::move(programPath)), entryFile_(std::move(entryFile)) {
    connect(&model_, &ClockModel::optionsChanged, this, &AutostartKeeper::followOptions);
}

void AutostartKeeper::start() {
    started_ = true;
    sync();
}

void AutostartKeeper::retry() {
    if (pending_) sync();
}

void AutostartKeeper::followOptions(const ClockOptions& before) {
    // The start's load is no change of the user's: start() writes the entry once after it.
    if (started_ && model_.options().Autostart != before.Autostart) sync();
}

void AutostartKeeper::sync() {
    // A failed removal is left pending just like a failed write; success clears the flag, which
    // makes retry() do nothing.
    pending_ = !Autostart::sync(model_.options().Autostart, programPath_, entryFile_);
    if (pending_) qCDebug(lcSettings) << "autostart entry not updated:" << entryFile_;
}

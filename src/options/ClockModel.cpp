/*
 * Holds the clock's state and tells its followers about changes. Most setters return early when
 * nothing differs, so a view that writes back what it was just told starts no new round; setSkin()
 * signals regardless. New values are stored before any signal goes out, so a follower reads the
 * new state from the model and gets the old options as the argument.
 */
#include "options/ClockModel.h"

void ClockModel::setOptions(const ClockOptions& next) {
    ClockOptions adjusted = next;
    // Put back before the comparison, so a difference in Skin alone counts as no change.
    adjusted.Skin = options_.Skin;
    if (adjusted == options_) return;
    const ClockOptions before = options_;
    options_ = adjusted;
    announce(before);
}

void ClockModel::setSkin(const QString& name, const ClockOptions& options) {
    const ClockOptions before = options_;
    options_ = options;
    options_.Skin = name;
    newSkin_ = true;
    // Cleared however the followers leave: one of them may throw (a want of memory).
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{newSkin_};
    announce(before);
}

void ClockModel::announce(const ClockOptions& before) {
    emit optionsChanged(before);
    emit changed();
}

void ClockModel::setInfoShown(bool shown) {
    edit([shown](ClockOptions& o) { o.InformationSettings = shown; });
}

void ClockModel::setClockShown(bool shown) {
    if (shown == clockShown_) return;
    clockShown_ = shown;
    emit clockShownChanged(shown);
}

void ClockModel::setZoomShown(int zoom) {
    if (zoom == zoomShown_) return;
    zoomShown_ = zoom;
    emit zoomShownChanged();
}

void ClockModel::setClockPosition(QPoint at) {
    if (at == clockPosition_) return;
    clockPosition_ = at;
    emit clockPositionChanged(at);
    emit changed();
}

void ClockModel::setInfoPosition(std::optional<QPoint> at) {
    if (at == infoPosition_) return;
    infoPosition_ = at;
    emit changed();
}

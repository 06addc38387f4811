#include "options/ClockModel.h"

QString ClockModel::storedSkinText(const QString& skinName) {
    if (skinName.isEmpty()) return QStringLiteral("Default");
    if (skinName == kRandomSkinName) return QStringLiteral("Random");
    return skinName;
}

void ClockModel::setOptions(const ClockOptions& next) {
    ClockOptions adjusted = next;
    adjusted.Skin = storedSkinText(skinName_);
    if (adjusted == options_) return;
    const ClockOptions before = options_;
    options_ = adjusted;
    emit optionsChanged(before);
    emit changed(before);
}

void ClockModel::setSkinName(const QString& name) {
    if (name == skinName_) return;
    skinName_ = name;
    const ClockOptions before = options_;
    options_.Skin = storedSkinText(name);
    emit optionsChanged(before);
    emit changed(before);
}

void ClockModel::setInfoShown(bool shown) {
    edit([shown](ClockOptions& o) { o.InformationSettings = shown; });
}

void ClockModel::setClockPosition(QPoint at) {
    if (at == clockPosition_) return;
    clockPosition_ = at;
    emit positionsChanged();
    emit changed(options_);
}

void ClockModel::setInfoPosition(std::optional<QPoint> at) {
    if (at == infoPosition_) return;
    infoPosition_ = at;
    emit positionsChanged();
    emit changed(options_);
}

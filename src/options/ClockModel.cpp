#include "options/ClockModel.h"

namespace {
QString storedSkinText(const QString& skinName) {
    if (skinName.isEmpty()) return QStringLiteral("Default");
    if (skinName == kRandomSkinName) return QStringLiteral("Random");
    return skinName;
}
}  // namespace

void ClockModel::setOptions(const ClockOptions& next) {
    ClockOptions adjusted = next;
    adjusted.Skin = storedSkinText(skinName_);
    if (adjusted == options_) return;
    const ClockOptions before = options_;
    options_ = adjusted;
    emit optionsChanged(before);
    emit changed();
}

void ClockModel::setSkin(const QString& name, const ClockOptions& options) {
    const bool other = name != skinName_;
    skinName_ = name;
    setOptions(options);
    if (other) emit skinChanged();
}

void ClockModel::setInfoShown(bool shown) {
    edit([shown](ClockOptions& o) { o.InformationSettings = shown; });
}

void ClockModel::setClockPosition(QPoint at) {
    if (at == clockPosition_) return;
    clockPosition_ = at;
    emit changed();
}

void ClockModel::setInfoPosition(std::optional<QPoint> at) {
    if (at == infoPosition_) return;
    infoPosition_ = at;
    emit changed();
}

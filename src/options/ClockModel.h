#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

#include "options/ClockOptions.h"

// SkinName while the random rotation is on.
inline const QString kRandomSkinName = QStringLiteral("__random");

// The clock's state as the user chose it: the options, the skin, whether the information
// window is shown and where both windows stand. It is the one source of truth: the option
// menu, the tray menu, the information window, the clock window and the settings store are
// views of it. A view changes it through the setters below and follows its signals; nothing
// is read back from a widget.
class ClockModel : public QObject {
    Q_OBJECT
public:
    explicit ClockModel(QObject* parent = nullptr) : QObject(parent) {}

    const ClockOptions& options() const { return options_; }
    // Replaces the options; optionsChanged() follows when anything differs. The skin is the
    // model's own: options.Skin always follows skinName().
    void setOptions(const ClockOptions& next);
    // Changes the options through `edit` (a callable taking ClockOptions&).
    template <typename Edit>
    void edit(Edit&& change) {
        ClockOptions next = options_;
        change(next);
        setOptions(next);
    }

    // The skin in use by name: empty for the Default skin, kRandomSkinName while skins
    // rotate, else the name of its folder. options().Skin is what the store keeps of it:
    // "Default", "Random" or the folder name.
    const QString& skinName() const { return skinName_; }
    // A new skin and the options it leaves (its Defs.ini may choose some), in one change.
    void setSkin(const QString& name, const ClockOptions& options);

    // Whether the information window is shown: the user's own show and close only.
    bool infoShown() const { return options_.InformationSettings; }
    void setInfoShown(bool shown);

    // Where the windows stand (their top-left corners). The information window has none
    // until it is placed or one is loaded.
    QPoint clockPosition() const { return clockPosition_; }
    void setClockPosition(QPoint at);
    std::optional<QPoint> infoPosition() const { return infoPosition_; }
    void setInfoPosition(std::optional<QPoint> at);

signals:
    // The options changed; `before` is what they were.
    void optionsChanged(const ClockOptions& before);
    // Anything changed: the options or a position.
    void changed();
    // The skin in use is another (skinName()); optionsChanged may not tell, as a folder named
    // "Random" or "Default" is stored as the rotation or the Default skin are.
    void skinChanged();

private:
    ClockOptions options_;
    QString skinName_;
    QPoint clockPosition_;
    std::optional<QPoint> infoPosition_;
};

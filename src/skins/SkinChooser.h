#pragma once
#include <QObject>
#include <QString>

#include "options/ClockModel.h"
#include "platform/Random.h"

class SkinSwitcher;

// Chooses the skin by name: the Default skin (empty name), an installed skin (its folder's
// name) or the Random rotation (kRandomSkinName), which draws one of the installed skins
// now and another every minute. The name goes into the model; the skin's Defs.ini may change
// the options, and the model takes them.
class SkinChooser : public QObject {
    Q_OBJECT
public:
    SkinChooser(ClockModel& model, SkinSwitcher& switcher, IRandom& random, QObject* parent = nullptr);

    // Applies skin `name`. Choosing the Random rotation again draws a new skin.
    void choose(const QString& name);
    // The skin a stored text names ("Default", a folder name or "Random"), as choose() takes it:
    // an installed skin of that name wins over "Random"; an unknown name is the Default skin.
    QString nameOfStored(const QString& stored) const;

signals:
    // A skin is in: its folder, mask, Defs.ini and first frames. The window takes its size
    // and shows its first face now.
    void switched();
    // A minute of the rotation has passed and the next skin is about to be drawn.
    void rotationDue();

private:
    ClockModel& model_;
    SkinSwitcher& switcher_;
    IRandom& random_;
};

#pragma once
#include <QObject>
#include <QString>

#include "options/ClockModel.h"
#include "platform/Random.h"

class SkinInUse;

// Chooses the skin by name: the Default skin (empty name), an installed skin (its folder's
// name) or the Random rotation (kRandomSkinName), which draws one of the installed skins
// now and another every minute. SkinInUse loads it and holds it; the choice and the options its
// Defs.ini leaves go into the model in one change, which every view follows.
class SkinChooser : public QObject {
    Q_OBJECT
public:
    SkinChooser(ClockModel& model, SkinInUse& inUse, IRandom& random, QObject* parent = nullptr);

    // Applies skin `name`. Choosing the Random rotation again draws a new skin. A skin that
    // needs more memory than there is gives way to the Default skin.
    void choose(const QString& name);
    // The skin in use needed more memory than there is (drawing or stepping it): its
    // pictures go and the Default skin takes its place.
    void giveWayForMemory();
    // The skin a stored text names ("Default", a folder name or "Random"), as choose() takes it:
    // an installed skin of that name wins over "Random"; an unknown name is the Default skin.
    QString nameOfStored(const QString& stored) const;

signals:
    // A minute of the rotation has passed and the next skin is about to be drawn.
    void rotationDue();
    // Skin `name` gave way to the Default skin for want of memory.
    void gaveWayForMemory(const QString& name);

private:
    void switchTo(const QString& name);
    void giveWay(const QString& name);

    ClockModel& model_;
    SkinInUse& inUse_;
    IRandom& random_;
};

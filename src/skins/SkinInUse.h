#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "face/DialRect.h"
#include "options/ClockOptions.h"
#include "platform/Bitmap24.h"
#include "platform/SoundPlayer.h"

class LayerAnimator;
class QTimer;

// The skin in use: its folder, its mask and dial rectangle, and the minute timer of the
// "Random" rotation. Switching to another (SkinChooser chooses which) empties the frame
// cache, loads the mask, lets the skin's Defs.ini choose its options and steps every layer to
// its first frame.
class SkinInUse : public QObject {
    Q_OBJECT
public:
    static constexpr int kRotationMs = 60000;

    SkinInUse(LayerAnimator& layers, ISoundPlayer& sound, QObject* parent = nullptr);

    // The folder of the program, which holds the Default skin and "Skins/". Ends with "/".
    void setProgramFolder(const QString& folder);
    const QString& programFolder() const { return programFolder_; }
    // Where skins are looked up, the user's own first (skinRoots of the program folder
    // unless set otherwise).
    void setSkinRoots(const QStringList& roots) { skinRoots_ = roots; }
    const QStringList& skinRoots() const { return skinRoots_; }
    // The folder of the skin in use, ending with "/".
    const QString& skinFolder() const { return skinFolder_; }
    // The folder of the installed skin `folderName`: the first of the skin roots that has it.
    QString installedSkinFolder(const QString& folderName) const;

    const Bitmap24& mask() const { return mask_; }
    // The skin's mask for dense screens ("Mask@2x.bmp", twice the mask's size); empty when the
    // skin has no usable one: then it has no dense pictures at all. Read at the first question
    // after a switch (a face at one device pixel per mask pixel never asks), which also tells
    // the layers whether dense pictures exist: asked before they are wanted.
    const Bitmap24& denseMask() const;
    // Whether the skin has pictures for dense screens: its dense mask is usable.
    bool hasDensePictures() const { return !denseMask().isEmpty(); }
    // Loads the mask of the skin folder in use when none is loaded yet.
    void ensureMask();
    const DialRect& dialRect() const { return dialRect_; }

    // Switches to the skin in `folder`: its mask is loaded, then the skin's Defs.ini (if any)
    // sets `options` and the dial rectangle. Every layer then steps once, so the new skin's
    // frames replace the old ones at once. The layer timers follow the model's change that
    // brings the skin in.
    void switchTo(const QString& folder, ClockOptions& options);
    // Every decoded picture goes (memory ran out): the cache and the layers' frames.
    void dropPictures();
    // The skin's bell, played once after a switch.
    void ringBell();

    void setRotating(bool on);
    bool rotating() const;
    QTimer* rotationTimer() const { return rotationTimer_; }

signals:
    // A minute of the rotation has passed.
    void rotationDue();

private:
    void loadMaskOfSkin();

    LayerAnimator& layers_;
    ISoundPlayer& sound_;
    QString programFolder_;
    QStringList skinRoots_;
    QString skinFolder_;
    Bitmap24 mask_;
    mutable Bitmap24 denseMask_;
    mutable bool denseMaskRead_ = false;  // since the last switch
    DialRect dialRect_;
    QTimer* rotationTimer_;
};

#include "skins/SkinInUse.h"

#include <QTimer>

#include "platform/Files.h"
#include "platform/Logging.h"
#include "skins/LayerAnimator.h"
#include "skins/MaskLoader.h"
#include "skins/SkinDefinitions.h"
#include "skins/SkinCatalog.h"

SkinInUse::SkinInUse(LayerAnimator& layers, ISoundPlayer& sound, QObject* parent)
    : QObject(parent), layers_(layers), sound_(sound), rotationTimer_(new QTimer(this)) {
    rotationTimer_->setObjectName(QStringLiteral("rotationTimer"));
    rotationTimer_->setTimerType(Qt::CoarseTimer);
    rotationTimer_->setInterval(kRotationMs);
    connect(rotationTimer_, &QTimer::timeout, this, &SkinInUse::rotationDue);
}

void SkinInUse::setProgramFolder(const QString& folder) {
    programFolder_ = folder;
    if (!programFolder_.endsWith(QLatin1Char('/'))) programFolder_ += QLatin1Char('/');
    skinFolder_ = programFolder_;
    skinRoots_ = ::skinRoots(programFolder_);
    layers_.setSkinFolder(skinFolder_);
}

QString SkinInUse::installedSkinFolder(const QString& folderName) const {
    // The first root that has it; a folder name that is not UTF-8 is reached as listed.
    const QString found = ::installedSkinFolder(skinRoots_, folderName);
    return found.isEmpty() ? programFolder_ + QStringLiteral("Skins/") + folderName + QLatin1Char('/') : found;
}

void SkinInUse::ensureMask() {
    if (mask_.isEmpty()) loadMaskOfSkin();
}

void SkinInUse::loadMaskOfSkin() {
    if (!loadMask(skinFolder_, mask_)) qCDebug(lcSkins) << "no usable mask in" << skinFolder_ << "- the plain face";
    layers_.setFaceSize(QSize(mask_.width(), mask_.height()));
    // The dense mask is four times the mask's pixels: read only for a face that needs it.
    denseMask_.clear();
    denseMaskRead_ = false;
    layers_.setDensePicturesAvailable(false);
    // A face already dense steps the new skin's layers from its dense pictures.
    if (layers_.densePicturesWanted()) denseMask();
}

const Bitmap24& SkinInUse::denseMask() const {
    if (!denseMaskRead_) {
        denseMaskRead_ = true;
        if (mask_.isEmpty() || !loadDenseMask(skinFolder_, mask_, denseMask_)) denseMask_.clear();
        layers_.setDensePicturesAvailable(!denseMask_.isEmpty());
    }
    return denseMask_;
}

void SkinInUse::switchTo(const QString& folder, ClockOptions& options) {
    skinFolder_ = folder;
    layers_.setSkinFolder(folder);
    layers_.cache().clear();
    loadMaskOfSkin();
    if (!readSkinDefinitions(skinFolder_, options, dialRect_))
        dialRect_ = DialRect{};  // a skin without its own dial rectangle gets the centred dial, not the last skin's
    // Every layer of the new skin now, with or without a Defs.ini: a still layer runs no
    // timer that would load it later, and the old skin's frames must not stay.
    layers_.stepAll();
}

void SkinInUse::dropPictures() {
    layers_.cache().clear();
    layers_.dropFrames();
}

void SkinInUse::ringBell() {
    const QString bell = Files::findNoCase(skinFolder_, QStringLiteral("bell.wav"));
    sound_.play(bell.isEmpty() ? skinFolder_ + QStringLiteral("bell.wav") : bell);
}

void SkinInUse::setRotating(bool on) {
    if (on)
        rotationTimer_->start();
    else
        rotationTimer_->stop();
}

bool SkinInUse::rotating() const { return rotationTimer_->isActive(); }

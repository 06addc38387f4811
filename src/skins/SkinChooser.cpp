#include "skins/SkinChooser.h"

#include <new>

#include "platform/Logging.h"
#include "skins/SkinCatalog.h"
#include "skins/SkinInUse.h"

SkinChooser::SkinChooser(ClockModel& model, SkinInUse& inUse, IRandom& random, QObject* parent)
    : QObject(parent), model_(model), inUse_(inUse), random_(random) {
    connect(&inUse_, &SkinInUse::rotationDue, this, [this] {
        emit rotationDue();
        if (model_.skinName() == kRandomSkinName) choose(kRandomSkinName);
    });
}

QString SkinChooser::nameOfStored(const QString& stored) const {
    if (stored.isEmpty() || stored == QLatin1String("Default")) return QString();
    for (const SkinFolderEntry& skin : listSkinFolders(inUse_.skinRoots()))
        if (skin.name == stored) return stored;
    if (stored == QLatin1String("Random")) return kRandomSkinName;
    return QString();
}

void SkinChooser::choose(const QString& name) {
    try {
        switchTo(name);
    } catch (const std::bad_alloc&) {
        giveWay(name);
    }
}

void SkinChooser::giveWayForMemory() { giveWay(model_.skinName()); }

void SkinChooser::giveWay(const QString& name) {
    inUse_.dropPictures();
    qCDebug(lcSkins) << "not enough memory for the skin" << name << "- the Default skin takes its place";
    if (!name.isEmpty()) {
        try {
            switchTo(QString());
        } catch (const std::bad_alloc&) {
            // Not even the Default skin fits: the clock goes on with what it shows.
            qCDebug(lcSkins) << "not enough memory for the Default skin either";
        }
    }
    emit gaveWayForMemory(name);
}

void SkinChooser::switchTo(const QString& name) {
    inUse_.setRotating(false);
    QString folder;
    if (name.isEmpty()) {
        folder = inUse_.programFolder();
    } else if (name == kRandomSkinName) {
        // One of the skins installed now, each with the same chance; without any, the
        // Default skin until one appears.
        const QList<SkinFolderEntry> skins = listSkinFolders(inUse_.skinRoots());
        folder = skins.isEmpty() ? inUse_.programFolder()
                                 : skins[random_.bounded(static_cast<int>(skins.size()))].folder;
        inUse_.setRotating(true);
    } else {
        folder = inUse_.installedSkinFolder(name);
    }
    ClockOptions options = model_.options();
    // A new skin starts at its own size; its Defs.ini may choose another.
    options.Zoom = 2;
    inUse_.switchTo(folder, options);
    // Whether the information window is shown is the window's own state, whatever the skin says.
    options.InformationSettings = model_.options().InformationSettings;
    model_.setSkin(name, options);
    inUse_.ringBell();
}

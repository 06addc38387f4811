#pragma once
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include "skins/SkinCatalog.h"

class ClockModel;
class QAction;
class QMenu;

// The Skin submenu as a view of the installed skins and the model's skin: "Default" and its
// separator (made by the option menu), one entry per skin folder, a separator and "Random".
// Each entry carries the name it chooses; a pick reports that name, never a position. The
// check mark follows the model's skin at once and after each click on an entry.
class SkinMenuView : public QObject {
    Q_OBJECT
public:
    SkinMenuView(const ClockModel& model, QMenu* skinMenu, QAction* defaultEntry, QObject* parent = nullptr);

    // Lists `skins` again (each time the option menu opens) and checks the skin in use.
    void rebuild(const QList<SkinFolderEntry>& skins, const QIcon& programIcon);

    // The menu caption of a folder name: "&" doubled so that the menu shows it as written
    // instead of taking it for an access-key marker.
    static QString caption(const QString& folderName);
    // The entry that chooses `skinName`, or null.
    QAction* entryFor(const QString& skinName) const;

signals:
    // Empty for the Default skin, kRandomSkinName for Random, else the folder's name.
    void skinChosen(const QString& skinName);

private:
    // Checks the entry of the model's skin; "Default" when no other entry has its name.
    void showChosen();

    const ClockModel& model_;
    QMenu* menu_;
    QAction* default_;
    QList<QAction*> entries_;  // the skins and Random, each with its name as data
};

#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

#include "skins/SkinMenu.h"

class QAction;
class QMenu;

// The entries of the option menu's Skin submenu: "Default", a separator, one entry per
// installed skin, a separator and "Random".

// The folder name behind a Skin entry: the name it was made with, else its caption
// without access-key markers.
QString skinEntryName(const QAction* entry);

// Rebuilds the Skin submenu from position 2 on: one entry per skin folder, a separator
// and "Random", then sets the check marks from `skinName` ("Default" is checked when no
// other entry is). `onPick` runs when the user picks a new entry.
void rebuildSkinMenu(QMenu* skinMenu, const QList<SkinFolderEntry>& skins, const QString& skinName,
                     const QIcon& programIcon, const std::function<void(QAction*)>& onPick);

// The caption of the checked Skin entry as the user reads it ("Default" when none is).
QString checkedSkinCaption(const QMenu* skinMenu);
// Checks exactly `entry` among the Skin entries.
void checkOnlySkinEntry(QMenu* skinMenu, QAction* entry);

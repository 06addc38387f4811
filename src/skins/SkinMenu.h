#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// SkinName while the random rotation is on.
inline const QString kRandomSkinName = QStringLiteral("__random");

struct SkinFolderEntry {
    QString name;      // the folder's name as the user reads it (see folderNameFromBytes)
    QString iconPath;  // its "Icon.ico" (any letter case), or empty
    QString folder;    // where its files are read, ending with "/"
};

// The folders that hold skins, in the order a name is looked up: the user's own
// ($XDG_DATA_HOME/orvanta/Skins, by default ~/.local/share/orvanta/Skins), the program
// folder's "Skins", then orvanta/Skins in each of $XDG_DATA_DIRS. Each ends with "/";
// a folder named twice is listed once.
QStringList skinRoots(const QString& programFolder);

// The installed skins: the sub-folders of `roots` that hold a "Mask.bmp" (any letter case),
// sorted by name without regard to case. A name found in several roots is the first root's.
QList<SkinFolderEntry> listSkinFolders(const QStringList& roots);

// The folder of the installed skin `folderName` (a name as listSkinFolders gives it) in the
// first of `roots` that has it, ending with "/"; empty when none has it.
QString installedSkinFolder(const QStringList& roots, const QString& folderName);

// A folder name as the user reads it: UTF-8 when its bytes are valid UTF-8, else the
// locale's encoding, else (a UTF-8 locale) Windows-1252, as the skins' own text files.
QString folderNameFromBytes(const QByteArray& bytes);

// The menu caption of a folder name: "&" doubled so that the menu shows it as written
// instead of taking it for an access-key marker.
QString skinCaption(const QString& folderName);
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

#pragma once
#include <QList>
#include <QString>

#include "options/ClockModel.h"  // kRandomSkinName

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
// A caption as the user reads it: access-key markers dropped, "&&" shown as "&".
QString withoutAccessMarkers(QString caption);

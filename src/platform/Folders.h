#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// Sub-folders of a folder, read as the bytes the file system holds: Qt takes every file
// name for UTF-8 and cannot give back a name that is not.
namespace Folders {

struct Subfolder {
    QString name;      // as the user reads it (nameFromBytes)
    QByteArray bytes;  // as on disk
    bool utf8 = true;  // Qt can spell the path of a UTF-8 name
};

// The folders in `root` (links to folders included), sorted by name without regard to
// case; empty when `root` cannot be read.
std::vector<Subfolder> subfolders(const QString& root);

// A path through which Qt reaches sub-folder `sub` of `root`, ending with "/": the plain
// path for a UTF-8 name, else the process's own descriptor of the folder, opened once and
// kept for the run. Empty when it cannot be opened.
QString reachable(const QString& root, const Subfolder& sub);

// A folder name as the user reads it: UTF-8 when its bytes are valid UTF-8, else the
// locale's encoding, else (a UTF-8 locale) Windows-1252, as the skins' own text files.
QString nameFromBytes(const QByteArray& bytes);

}  // namespace Folders

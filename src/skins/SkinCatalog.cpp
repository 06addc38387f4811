/*
 * Finds installed skins. skinRoots() gives the folders to search in order of precedence, and
 * listSkinFolders() and installedSkinFolder() walk them in that order. Both accept a folder only
 * when it holds Mask.bmp, and in both the earlier root wins when a name occurs twice. No result is
 * kept here, so each call looks at the disk again.
 */
#include "skins/SkinCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

#include "platform/Files.h"
#include "platform/Folders.h"

namespace {
// programFolder must end in a slash, and so does the result unless it is empty.
QString skinsFolder(const QString& programFolder) {
    const QString exact = programFolder + QStringLiteral("Skins/");
    if (QDir(exact).exists()) return exact;
    const QStringList dirs = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& d : dirs)
        if (d.compare(QLatin1String("Skins"), Qt::CaseInsensitive) == 0) return programFolder + d + QLatin1Char('/');
    return QString();
}
}  // namespace

QString folderNameFromBytes(const QByteArray& bytes) { return Folders::nameFromBytes(bytes); }

QStringList skinRoots(const QString& programFolder) {
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QStringList candidates;
    // The first data location is the user's own ($XDG_DATA_HOME).
    if (!data.isEmpty()) candidates << data.first() + QStringLiteral("/orvanta/Skins/");
    const QString programSkins = skinsFolder(programFolder);
    candidates << (programSkins.isEmpty() ? programFolder + QStringLiteral("Skins/") : programSkins);
    for (qsizetype i = 1; i < data.size(); ++i) candidates << data[i] + QStringLiteral("/orvanta/Skins/");

    QStringList roots;
    QSet<QString> seen;
    for (const QString& c : candidates) {
        // Links and different spellings of one folder share a canonical path, so it is listed
        // once. A folder that does not exist has none and is compared by its cleaned path.
        const QString canonical = QFileInfo(c).canonicalFilePath();
        const QString key = canonical.isEmpty() ? QDir::cleanPath(c) : canonical;
        if (seen.contains(key)) continue;
        seen.insert(key);
        roots << c;
    }
    return roots;
}

QList<SkinFolderEntry> listSkinFolders(const QStringList& roots) {
    QList<SkinFolderEntry> out;
    QSet<QString> names;
    for (const QString& root : roots) {
        for (const Folders::Subfolder& sub : Folders::subfolders(root)) {
            if (names.contains(sub.name)) continue;
            const QString folder = Folders::reachable(root, sub);
            if (folder.isEmpty() || !Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) continue;
            // Recorded only after the mask is found, so a folder without one does not hide a skin
            // of the same name in a later root.
            names.insert(sub.name);
            out.push_back({sub.name, Files::findNoCase(folder, QStringLiteral("Icon.ico")), folder});
        }
    }
    // Names that differ only in case compare equal and keep the order of their roots.
    std::stable_sort(out.begin(), out.end(), [](const SkinFolderEntry& a, const SkinFolderEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString installedSkinFolder(const QStringList& roots, const QString& folderName) {
    for (const QString& root : roots) {
        const QString plain = root + folderName + QLatin1Char('/');
        if (Files::existsNoCase(plain, QStringLiteral("Mask.bmp"))) return plain;
        for (const Folders::Subfolder& sub : Folders::subfolders(root)) {
            // The plain path above has already tried the name as text; only folders not marked as
            // UTF-8 are left to match.
            if (sub.utf8 || sub.name != folderName) continue;
            const QString folder = Folders::reachable(root, sub);
            if (!folder.isEmpty() && Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) return folder;
        }
    }
    return QString();
}

/*
 * Finds the installed skins on disk and converts their folder names to and from menu captions. The
 * ordered list of roots comes first; listing and looking up then walk it in that order, so an
 * earlier root wins over a later one. A folder counts as a skin only when it holds a mask. Names
 * are read as raw bytes, and a folder whose name is not UTF-8 is reached through an open
 * descriptor instead of its path.
 */
#include "skins/SkinMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {
// The exact spelling wins; otherwise the first folder that differs only in letter case is taken.
// Empty when there is neither.
QString skinsFolder(const QString& programFolder) {
    const QString exact = programFolder + QStringLiteral("Skins/");
    if (QDir(exact).exists()) return exact;
    const QStringList dirs = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& d : dirs)
        if (d.compare(QLatin1String("Skins"), Qt::CaseInsensitive) == 0) return programFolder + d + QLatin1Char('/');
    return QString();
}

struct Subfolder {
    QString name;
    QByteArray bytes;  // the name as on disk
    bool utf8 = true;
};

// The folders in `root` (links to folders included), read as bytes: Qt takes every file name
// for UTF-8 and cannot give back a name that is not.
std::vector<Subfolder> subfolders(const QString& root) {
    std::vector<Subfolder> out;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..") continue;
        struct stat st {};
        // Flags of 0 make fstatat follow links, so a link to a folder passes while a dangling one
        // fails and is skipped.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
        bool utf8 = true;
        IniFile::decodeText(bytes, &utf8);
        out.push_back({folderNameFromBytes(bytes), bytes, utf8});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const Subfolder& a, const Subfolder& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal but for case are ordered by their bytes, so the result does not depend on
        // the order readdir delivers: "Blue" comes before "blue".
        return c != 0 ? c < 0 : a.bytes < b.bytes;
    });
    return out;
}

// A folder whose name Qt cannot spell is opened once and reached through the process's
// own descriptor of it. The descriptors stay open for the run: a skin may be switched to
// at any time, and there are only as many as such folders.
QString reachableFolder(const QString& root, const QByteArray& bytes) {
    static std::map<QByteArray, int> opened;
    const QByteArray path = QFile::encodeName(root) + bytes;
    auto it = opened.find(path);
    if (it == opened.end()) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failed open is not stored, so the next call tries again.
        if (fd < 0) return QString();
        it = opened.emplace(path, fd).first;
    }
    // The number belongs to this process, so the path must not be saved for another run.
    return QStringLiteral("/proc/self/fd/%1/").arg(it->second);
}

QString folderOf(const QString& root, const Subfolder& sub) {
    return sub.utf8 ? root + sub.name + QLatin1Char('/') : reachableFolder(root, sub.bytes);
}
}  // namespace

QString folderNameFromBytes(const QByteArray& bytes) {
    bool utf8 = true;
    const QString asUtf8OrWindows = IniFile::decodeText(bytes, &utf8);
    if (utf8) return asUtf8OrWindows;
    const char* codeset = ::nl_langinfo(CODESET);
    // Upper case without hyphens, so "utf-8" and "UTF8" compare equal. A UTF-8 locale is passed
    // over because the bytes have already failed as UTF-8. The decoder below gets the codeset as
    // the system spells it.
    const QByteArray locale = codeset ? QByteArray(codeset).toUpper().replace('-', "") : QByteArray();
    if (!locale.isEmpty() && locale != "UTF8") {
        QStringDecoder decoder(codeset);
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError()) return text;
        }
    }
    return asUtf8OrWindows;
}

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
        const QString canonical = QFileInfo(c).canonicalFilePath();
        // The canonical path makes a link and its target count as one root. A folder that does not
        // exist has no canonical path and is compared by its cleaned one; it stays in the list.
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
        for (const Subfolder& sub : subfolders(root)) {
            if (names.contains(sub.name)) continue;
            const QString folder = folderOf(root, sub);
            if (folder.isEmpty() || !Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) continue;
            // Entered only after the mask was found, so a folder without one does not hide a skin
            // of the same name in a later root.
            names.insert(sub.name);
            out.push_back({sub.name, Files::findNoCase(folder, QStringLiteral("Icon.ico")), folder});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const SkinFolderEntry& a, const SkinFolderEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString installedSkinFolder(const QStringList& roots, const QString& folderName) {
    for (const QString& root : roots) {
        const QString plain = root + folderName + QLatin1Char('/');
        if (Files::existsNoCase(plain, QStringLiteral("Mask.bmp"))) return plain;
        for (const Subfolder& sub : subfolders(root)) {
            // UTF-8 names were covered by the plain path above; only the others need comparing by
            // their decoded name.
            if (sub.utf8 || sub.name != folderName) continue;
            const QString folder = reachableFolder(root, sub.bytes);
            if (!folder.isEmpty() && Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) return folder;
        }
    }
    return QString();
}

QString skinCaption(const QString& folderName) {
    QString caption = folderName;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString withoutAccessMarkers(QString caption) {
    // Pairs are parked as a control character first, or the removal of single markers would take
    // them too: "&Black && White" becomes "Black & White".
    caption.replace(QLatin1String("&&"), QString(QChar(0x1)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0x1), QLatin1Char('&'));
    return caption;
}

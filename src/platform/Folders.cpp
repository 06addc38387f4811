/*
 * Lists sub-folders with POSIX directory calls, so that a name's raw bytes survive beside its
 * decoded text. The UTF-8 flag set while listing later decides whether a path is spelled out or
 * goes through an open descriptor. Those descriptors are the only state kept between calls.
 */
#include "platform/Folders.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/IniFile.h"

namespace Folders {

std::vector<Subfolder> subfolders(const QString& root) {
    std::vector<Subfolder> out;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..") continue;
        struct stat st {};
        // Flag 0 follows links, so a link to a folder passes and a dangling one fails here and is
        // skipped.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
        bool utf8 = true;
        IniFile::decodeText(bytes, &utf8);
        out.push_back({nameFromBytes(bytes), bytes, utf8});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const Subfolder& a, const Subfolder& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal but for case, or decoded to the same text, still get a fixed order from
        // their bytes.
        return c != 0 ? c < 0 : a.bytes < b.bytes;
    });
    return out;
}

QString reachable(const QString& root, const Subfolder& sub) {
    if (sub.utf8) return root + sub.name + QLatin1Char('/');
    // The descriptors stay open for the run: a skin may be switched to at any time, and
    // there are only as many as such folders.
    static std::map<QByteArray, int> opened;
    // Joined without a separator, so `root` must already end with one.
    const QByteArray path = QFile::encodeName(root) + sub.bytes;
    auto it = opened.find(path);
    if (it == opened.end()) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure is not remembered: the next call tries again.
        if (fd < 0) return QString();
        it = opened.emplace(path, fd).first;
    }
    // Descriptor 7 gives "/proc/self/fd/7/", plain ASCII whatever the folder's name.
    return QStringLiteral("/proc/self/fd/%1/").arg(it->second);
}

QString nameFromBytes(const QByteArray& bytes) {
    bool utf8 = true;
    const QString asUtf8OrWindows = IniFile::decodeText(bytes, &utf8);
    if (utf8) return asUtf8OrWindows;
    const char* codeset = ::nl_langinfo(CODESET);
    const QByteArray locale = codeset ? QByteArray(codeset).toUpper().replace('-', "") : QByteArray();
    // "UTF-8" was reduced to "UTF8" above; such a locale cannot help, as the bytes already failed
    // as UTF-8.
    if (!locale.isEmpty() && locale != "UTF8") {
        QStringDecoder decoder(codeset);
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError()) return text;
        }
    }
    return asUtf8OrWindows;
}

}  // namespace Folders

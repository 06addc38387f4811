#include "platform/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace FileIo {
namespace {

ReadStatus statusOfOpenError(int error) {
    switch (error) {
        case ENOENT: return ReadStatus::Missing;
        case EACCES:
        case EPERM: return ReadStatus::NoPermission;
        case ENXIO:   // a socket
        case ELOOP:   // a loop of links leads to no file at all
        case EISDIR: return ReadStatus::NotRegular;
        default: return ReadStatus::Failed;
    }
}

struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens without blocking (a FIFO without a writer would wait forever) and accepts only a
// regular file at the end of the links.
ReadStatus openRegular(const QString& path, FileHandle& file, qint64& size) {
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) return statusOfOpenError(errno);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return ReadStatus::Failed;
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
    size = st.st_size;
    return ReadStatus::Ok;
}

// Reads until the end of the file or until `bytes` is full; the number of bytes read, or -1.
qint64 readUpTo(int fd, char* data, qint64 capacity) {
    qint64 got = 0;
    while (got < capacity) {
        const ssize_t n = ::read(fd, data + got, static_cast<size_t>(capacity - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

QString errorText(const char* step, int error) {
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

QString describe(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok: return QStringLiteral("read");
        case ReadStatus::Missing: return QStringLiteral("missing");
        case ReadStatus::NoPermission: return QStringLiteral("not readable (permission)");
        case ReadStatus::NotRegular: return QStringLiteral("not a regular file");
        case ReadStatus::TooLarge: return QStringLiteral("too large");
        case ReadStatus::Failed: return QStringLiteral("not readable");
    }
    return QString();
}

ReadStatus readRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    FileHandle file;
    qint64 size = 0;
    if (const ReadStatus s = openRegular(path, file, size); s != ReadStatus::Ok) return s;
    // The size is checked before anything is allocated (a sparse file costs no disk space);
    // the file may still grow while it is read, so the reading stops one byte past the limit.
    if (size > maxBytes) return ReadStatus::TooLarge;
    QByteArray data;
    data.resize(static_cast<qsizetype>(size + 1));
    qint64 got = 0;
    for (;;) {
        const qint64 n = readUpTo(file.fd, data.data() + got, data.size() - got);
        if (n < 0) return ReadStatus::Failed;
        got += n;
        if (got < data.size()) break;
        if (got > maxBytes) return ReadStatus::TooLarge;
        data.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, data.size() * 2)));
    }
    data.resize(static_cast<qsizetype>(got));
    bytes = std::move(data);
    return ReadStatus::Ok;
}

PieceReader::~PieceReader() {
    if (fd_ >= 0) ::close(fd_);
}

ReadStatus PieceReader::open(const QString& path, qint64 maxBytes) {
    FileHandle file;
    qint64 size = 0;
    if (const ReadStatus s = openRegular(path, file, size); s != ReadStatus::Ok) return s;
    if (size > maxBytes) return ReadStatus::TooLarge;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(file.fd, -1);
    left_ = maxBytes;
    return ReadStatus::Ok;
}

qint64 PieceReader::read(char* data, qint64 capacity) {
    if (fd_ < 0) return -1;
    // One byte past the limit tells a file that grew too large from one that ends there.
    const qint64 n = readUpTo(fd_, data, std::min(capacity, left_ + 1));
    if (n < 0 || n > left_) return -1;
    left_ -= n;
    return n;
}

bool PieceReader::skip(qint64 count) {
    if (fd_ < 0 || count < 0 || count > left_) return false;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    struct stat st {};
    if (at < 0 || ::fstat(fd_, &st) != 0 || at + count > st.st_size) return false;
    if (::lseek(fd_, static_cast<off_t>(count), SEEK_CUR) < 0) return false;
    left_ -= count;
    return true;
}

ReadStatus readFileStart(const QString& path, qint64 count, QByteArray& bytes) {
    bytes.clear();
    FileHandle file;
    qint64 size = 0;
    if (const ReadStatus s = openRegular(path, file, size); s != ReadStatus::Ok) return s;
    QByteArray data;
    data.resize(static_cast<qsizetype>(std::min(count, size)));
    const qint64 n = readUpTo(file.fd, data.data(), data.size());
    if (n < 0) return ReadStatus::Failed;
    data.resize(static_cast<qsizetype>(n));
    bytes = std::move(data);
    return ReadStatus::Ok;
}

QString resolveLinks(const QString& path) {
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (n <= 0 || n >= target.size()) return path;
        target.resize(n);
        const QString next = QFile::decodeName(target);
        current = next.startsWith(QLatin1Char('/')) ? next : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
    }
    // A loop of links: the name itself is replaced.
    return path;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no file name"));
    const QFileInfo info(resolveLinks(path));
    const QString folder = info.absolutePath();
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    // A save killed between naming its file and renaming it left that file behind.
    // Found by the start of their names: a name filter would read "[" or "*" in the file's
    // own name as a pattern.
    const QString leftoverStart = QStringLiteral(".") + info.fileName() + QStringLiteral(".tmp-");
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.startsWith(leftoverStart, Qt::CaseInsensitive)) QFile::remove(folder + QLatin1Char('/') + entry);
    const auto freeName = [&] {
        return QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp-") +
                                 QString::number(QRandomGenerator::global()->generate(), 36));
    };

    // An unnamed file in the same folder (so the rename stays on one file system) vanishes by
    // itself when the program is killed before it is complete; where the file system cannot
    // make one, a named file beside the old one takes its place.
    FileHandle file;
    QByteArray namedTemp;
    file.fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
            namedTemp = freeName();
            file.fd = ::open(namedTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (file.fd < 0 && errno != EEXIST) break;
        }
    }
    if (file.fd < 0) return fail(errorText("create", errno));
    const auto discard = [&](const QString& why) {
        ::close(file.fd);
        file.fd = -1;
        if (!namedTemp.isEmpty()) ::unlink(namedTemp.constData());
        return fail(why);
    };

    struct stat old {};
    if (::stat(finalName.constData(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(file.fd, old.st_mode & 07777);

    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return discard(errorText("write", errno));
        }
        if (n == 0) return discard(errorText("write", ENOSPC));
        data += n;
        left -= n;
    }
    // Only bytes on the disk may replace the old file: a full disk can also show here.
    if (::fsync(file.fd) != 0) return discard(errorText("flush", errno));

    if (namedTemp.isEmpty()) {
        // The unnamed file gets a name of its own, then takes the old file's place.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
        for (int attempt = 0; attempt < 16 && namedTemp.isEmpty(); ++attempt) {
            const QByteArray name = freeName();
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                namedTemp = name;
            else if (errno != EEXIST)
                return discard(errorText("link", errno));
        }
        if (namedTemp.isEmpty()) return discard(QStringLiteral("no free temporary name"));
    }
    // A network file system may report a failed write only when the file is closed.
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        const int closeError = errno;
        ::unlink(namedTemp.constData());
        return fail(errorText("close", closeError));
    }
    if (::rename(namedTemp.constData(), finalName.constData()) != 0) {
        const int renameError = errno;
        ::unlink(namedTemp.constData());
        return fail(errorText("rename", renameError));
    }
    syncFolder(folder);
    return true;
}

}  // namespace FileIo

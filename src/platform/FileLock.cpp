#include "platform/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace {
QString kindOf(mode_t mode) {
    if (S_ISREG(mode)) return QStringLiteral("a file");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}
}  // namespace

FileLock::FileLock(QString path) : path_(std::move(path)) {}

FileLock::~FileLock() { unlock(); }

QString FileLock::kindAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    return kindOf(st.st_mode);
}

FileLock::Result FileLock::tryLock() {
    if (fd_ >= 0) return Result::Locked;
    problem_.clear();
    // A holder removes the file as it lets go; one that opened the old file just then finds
    // its lock on a file that is no longer at the path, and tries the new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const std::optional<Result> result = tryLockOnce()) return *result;
    }
    problem_ = QStringLiteral("%1 keeps being replaced.").arg(path_);
    return Result::Failed;
}

std::optional<FileLock::Result> FileLock::tryLockOnce() {
    const QByteArray name = QFile::encodeName(path_);
    // O_NONBLOCK: opening a FIFO or a device returns at once instead of waiting for a peer.
    // O_NOFOLLOW: a link is refused, whatever it points to.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        const QString kind = kindAt(path_);
        if (error == ELOOP || error == EISDIR || (!kind.isEmpty() && kind != QLatin1String("a file"))) {
            problem_ = QStringLiteral("%1 is %2, not a lock file.").arg(path_, kind.isEmpty() ? QStringLiteral("not a file") : kind);
            return Result::NotALockFile;
        }
        problem_ = QStringLiteral("%1 cannot be made: %2.").arg(path_, QString::fromLocal8Bit(std::strerror(error)));
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = QStringLiteral("%1 is %2, not a lock file.").arg(path_, kindOf(st.st_mode));
        ::close(fd);
        return Result::NotALockFile;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            problem_ = QStringLiteral("%1 is held by another process.").arg(path_);
            return Result::HeldElsewhere;
        }
        problem_ = QStringLiteral("%1 cannot be locked: %2.").arg(path_, QString::fromLocal8Bit(std::strerror(error)));
        return Result::Failed;
    }
    struct stat atPath {};
    if (::lstat(name.constData(), &atPath) != 0 || atPath.st_ino != st.st_ino || atPath.st_dev != st.st_dev) {
        ::close(fd);
        return std::nullopt;
    }
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    // The holder's process number, for a person who looks; the lock itself is the flock.
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd_, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    return Result::Locked;
}

void FileLock::unlock() {
    if (fd_ < 0) return;
    // Removed while still held, and only if it is still our file; a later locker checks that
    // the file it locked is the one at the path.
    const QByteArray name = QFile::encodeName(path_);
    struct stat atPath {};
    if (::lstat(name.constData(), &atPath) == 0 && atPath.st_ino == inode_ && atPath.st_dev == device_)
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
}

#pragma once
#include <QString>
#include <optional>
#include <sys/types.h>

// An exclusive lock on a file, held while this object lives or until unlock(), which also
// removes the file. The kernel frees the lock when the holder dies, so no lock is ever stale
// (the file of a holder that died stays, and is simply locked again). The path is opened without
// following a link and without blocking, and only a regular file is locked: a FIFO, a
// folder, a device or a link at the path is refused at once and named in problem().
class FileLock {
public:
    enum class Result {
        Locked,        // this process holds the lock
        HeldElsewhere, // another process holds it
        NotALockFile,  // something else than a regular file lies at the path
        Failed,        // the file cannot be made or opened (a read-only folder ...)
    };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Result tryLock();
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // Why the last tryLock() failed, as a sentence naming the path ("... is a FIFO, not a
    // lock file."); empty after success.
    const QString& problem() const { return problem_; }

    // What lies at `path` in words ("a folder", "a FIFO" ...), as lstat() sees it; empty when
    // nothing is there, "a file" for a regular file.
    static QString kindAt(const QString& path);

private:
    // Nothing when the file locked was no longer the one at the path.
    std::optional<Result> tryLockOnce();

    QString path_;
    QString problem_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

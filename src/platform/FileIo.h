#pragma once
#include <QByteArray>
#include <QString>

// Whole files read and written the careful way. Every file the clock reads comes from the
// user or a skin author, so a read opens regular files only (a FIFO would block, a device
// never end) and never more than a limit per kind. A write replaces the file only once every
// byte has reached the disk, so a full disk or a crash leaves the old file as it was.
namespace FileIo {

// Far above any real settings file, skin definition or language file; small enough that
// a huge file cannot fill the memory.
constexpr qint64 kMaxTextFileBytes = 4LL * 1024 * 1024;

enum class ReadStatus {
    Ok,
    Missing,       // no such file (also a link that leads nowhere)
    NoPermission,  // it exists but we may not read it
    NotRegular,    // a folder, FIFO, socket or device after resolving links, or a loop of links
    TooLarge,      // more than the caller's limit
    Failed,        // any other error (input/output error ...)
};

// A few words for the log.
QString describe(ReadStatus status);

// Reads the regular file `path` (links resolved) into `bytes` when it holds at most
// `maxBytes`. Never blocks on a FIFO or reads past the limit; `bytes` is empty unless Ok.
ReadStatus readRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// Reads at most `count` bytes from the start of the regular file `path`; for headers
// checked before a whole file is read.
ReadStatus readFileStart(const QString& path, qint64 count, QByteArray& bytes);

// A regular file read piece by piece, for a large picture decoded while it is read: no copy
// of the whole file is held. The same checks and limit as readRegularFile.
class PieceReader {
public:
    PieceReader() = default;
    ~PieceReader();
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    ReadStatus open(const QString& path, qint64 maxBytes);
    // Up to `capacity` bytes into `data`: the number read, 0 at the end of the file, -1 on an
    // error or once the file has grown past the limit.
    qint64 read(char* data, qint64 capacity);
    // Passes over `count` bytes without reading them; false past the end or the limit.
    bool skip(qint64 count);

private:
    int fd_ = -1;
    qint64 left_ = 0;  // bytes still allowed by the limit
};

// Replaces the file at `path` by `bytes`: a temporary file beside it is written, every write
// and the flush to disk checked, then renamed over the old one. A link is written through
// (its target is replaced), as people keep such files in folders of their own. On any
// failure the old file stays untouched, no temporary file is left and `error` says why.
// The new file keeps the old one's permissions; a new one gets the usual ones (0666 less
// the umask).
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The path a write through `path` replaces: links followed to their end (even a dangling
// one), at most 40 deep.
QString resolveLinks(const QString& path);

}  // namespace FileIo

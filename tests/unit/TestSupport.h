#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QTimer;

#include "platform/Bitmap24.h"
#include "platform/Random.h"

// A random source that returns a scripted sequence, then repeats its last value.
class ScriptedRandom : public IRandom {
public:
    std::vector<int> values;
    std::vector<int> asked;  // the n of every call
    size_t next = 0;
    int bounded(int n) override;
};

// Runs the event loop until `done` holds or `timeoutMs` has passed; whether it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs a timer's tick now, through its own signal, as the event loop would.
void fireTimer(QTimer* timer);

// A whole file's bytes (empty when it cannot be read), and a whole file written.
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// A file of `size` bytes that takes no disk space.
bool makeSparseFile(const QString& path, qint64 size);

// While it lives, files may grow to `bytes` only, as on a disk that is almost full: a write
// beyond fails (EFBIG) and the signal that would end the process is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long oldLimit_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// Runs `check` in a child process in which file permissions bind as they bind a user: as
// root, the override of them is dropped there. Whether `check` returned true.
bool asPlainUser(const std::function<bool()>& check);

// Writes a 24-bit BMP file.
bool writeBmp24(const QString& path, const Bitmap24& image);

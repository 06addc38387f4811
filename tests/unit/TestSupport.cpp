#include "TestSupport.h"

#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QImage>
#include <csignal>
#include <sys/resource.h>

int ScriptedRandom::bounded(int n) {
    asked.push_back(n);
    if (values.empty()) return 0;
    const int v = values[std::min(next, values.size() - 1)];
    ++next;
    return n > 0 ? v % n : 0;
}

bool writeBmp24(const QString& path, const Bitmap24& image) {
    return image.toImage().convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void fireTimer(QTimer* timer) {
    // timeout() is a private signal: only the meta-object may emit it from outside.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

bool makeSparseFile(const QString& path, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    oldLimit_ = limit.rlim_cur;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldLimit_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}

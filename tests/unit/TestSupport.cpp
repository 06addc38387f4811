/*
 * Gives the tests control over things they could not otherwise steer: random numbers, timer ticks,
 * files, the file size limit and file permissions. FileSizeLimit changes the state of the whole
 * process and puts it back in its destructor, while asPlainUser() confines its change to a forked
 * child.
 */
#include "TestSupport.h"

#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QImage>
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

int ScriptedRandom::bounded(int n) {
    asked.push_back(n);
    if (values.empty()) return 0;
    // Past the end the index stays on the last value; `% n` then brings it into range: 7 asked
    // with n = 5 gives 2.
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
    // Only the soft limit is lowered, so the destructor may raise it again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldLimit_;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Restored last, so the signal stays ignored for as long as the low limit is in force.
    std::signal(SIGXFSZ, oldHandler_);
}

namespace {
// Root reads and writes any file through two capabilities; without them the permission
// bits decide, as for anyone else.
bool dropFileAccessOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[cap / 32].effective &= ~(1u << (cap % 32));
    return syscall(SYS_capset, &header, data) == 0;
}
}  // namespace

bool asPlainUser(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child < 0) return false;
    // If the drop fails, `check` does not run and the result is false. _exit() skips the exit
    // handlers and buffers inherited from the parent.
    if (child == 0) _exit(dropFileAccessOverride() && check() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/*
 * Turns process signals into Qt signals through a pipe: onSignal() writes the number, the notifier
 * wakes the event loop, and readPipe() emits received(). The pipe and the saved handlers are
 * globals, so a single instance may own them.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Logging.h"

namespace {
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
int pipeFds[2] = {-1, -1};
struct sigaction previous[kSignals.size()];

void onSignal(int signalNumber) {
    // Only async-signal-safe calls here: one byte into the pipe, errno kept.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}
}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // An open pipe means another instance is active; this one then stays without a notifier, and
    // its destructor leaves the pipe alone.
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCDebug(lcDesktop) << "quit signals not watched: no pipe";
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

QuitSignals::~QuitSignals() {
    if (!notifier_) return;
    // Handlers go back first, so that onSignal() is no longer installed when the pipe closes.
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void QuitSignals::readPipe() {
    unsigned char bytes[16];
    ssize_t n;
    // The pipe is non-blocking, so read() fails once it is empty and ends the loop.
    while ((n = ::read(pipeFds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) {
            qCDebug(lcDesktop) << "signal" << bytes[i] << "received";
            emit received(bytes[i]);
        }
}

#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Logging.h"

namespace {
constexpr int kMaxLine = 16;          // the longest word and its newline, with room to spare
constexpr int kAcceptRetryMs = 200;   // after running out of descriptors
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;
constexpr int kClaimPatienceMs = 5000;
constexpr int kAcceptWarningGapMs = 10000;
constexpr int kAcceptsPerTurn = 32;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Letters, digits, ".", "_" and "-" stay; any other character (a surrogate pair counts as
// one) becomes "_". By hand: the pattern engine costs the start half a megabyte of code.
QString fileNamePart(const QString& text) {
    QString part;
    part.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || isAsciiDigit(c) ||
                          c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        part += safe ? c : QLatin1Char('_');
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return part;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A folder (not a link to one) of this user that no one else may write into.
bool ownFolder(const QString& path, mode_t forbidden) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & forbidden) == 0;
}

// Made with mode 0700 if missing; a folder of ours made wider by someone is narrowed again.
bool makePrivate(const QString& path) {
    const QByteArray name = encoded(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) return false;
    return ownFolder(path, 077);
}
// The socket's address at `path`; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = encoded(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}
}  // namespace

QByteArray wordOf(ClockCommand command) {
    switch (command) {
        case ClockCommand::Show: return QByteArrayLiteral("show");
        case ClockCommand::Hide: return QByteArrayLiteral("hide");
        case ClockCommand::Toggle: return QByteArrayLiteral("toggle");
        case ClockCommand::Info: return QByteArrayLiteral("info");
        case ClockCommand::Quit: return QByteArrayLiteral("quit");
    }
    return {};
}

std::optional<ClockCommand> commandOfWord(const QByteArray& word) {
    for (ClockCommand c : {ClockCommand::Show, ClockCommand::Hide, ClockCommand::Toggle, ClockCommand::Info,
                           ClockCommand::Quit})
        if (word == wordOf(c)) return c;
    return std::nullopt;
}

// One connection of a later start: a non-blocking descriptor read as bytes arrive, closed
// after its line, after too many bytes, at its end or when it stays silent.
class SingleInstance::Peer : public QObject {
public:
    Peer(int fd, SingleInstance* owner) : QObject(owner), fd_(fd) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this, owner] { read(owner); });
        auto* idle = new QTimer(this);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this] {
            qCDebug(lcDesktop) << "a silent connection closed";
            close();
        });
        idle->start(kPeerIdleMs);
    }
    ~Peer() override { shut(); }
    // The running clock's answer; a peer that has gone or reads nothing loses it.
    void answer(const QByteArray& text) {
        if (fd_ < 0) return;
        [[maybe_unused]] const ssize_t n =
            ::send(fd_, text.constData(), static_cast<size_t>(text.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    void close() {
        shut();
        deleteLater();
    }

private:
    void read(SingleInstance* owner) {
        if (fd_ < 0) return;
        char bytes[kMaxLine];
        const ssize_t n = ::read(fd_, bytes, sizeof bytes);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) line_.append(bytes, n);
        const qsizetype end = line_.indexOf('\n');
        if (end >= 0) {
            owner->heard(this, line_.left(end));
        } else if (n <= 0) {
            // The peer left without a whole line.
            if (!line_.isEmpty()) owner->heard(this, line_);
            close();
        } else if (line_.size() >= kMaxLine) {
            qCDebug(lcDesktop) << "a connection sent more than a command; closed";
            close();
        }
    }

    // The notifier stops watching before its descriptor goes.
    void shut() {
        if (fd_ < 0) return;
        notifier_->setEnabled(false);
        ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray line_;
};

SingleInstance::SingleInstance(const QString& name, const QString& display, QObject* parent) : QObject(parent) {
    const QString folder = privateFolder(&problem_);
    if (!folder.isEmpty())
        basePath_ = folder + QLatin1Char('/') + fileNamePart(name) + QLatin1Char('-') + fileNamePart(display);
}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::privateFolder(QString* why) {
    QString problem;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (ownFolder(runtime, 077)) return runtime;
        problem = QStringLiteral("%1 (XDG_RUNTIME_DIR) is not a folder of yours that only you can enter. ").arg(runtime);
    }
    // The home folder and ~/.cache must be the user's and closed to other users' writes, or
    // someone could put a folder of theirs in place of ours.
    const QString home = QDir::homePath();
    const QString cache = home + QStringLiteral("/.cache");
    const QString ours = cache + QStringLiteral("/orvanta");
    struct stat st {};
    const bool homeIsOurs = ::stat(encoded(home).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                            st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
    if (homeIsOurs && (ownFolder(cache, 022) || makePrivate(cache)) && makePrivate(ours)) return ours;
    if (why)
        *why = problem + QStringLiteral("No folder of yours that only you can enter was found for the "
                                        "single-instance lock (tried %1).").arg(ours);
    return QString();
}

void SingleInstance::release() {
    stopListening();
    if (lock_) lock_->unlock();
}

SingleInstance::Claim SingleInstance::claim() {
    if (basePath_.isEmpty()) return Claim::Alone;
    lock_ = std::make_unique<FileLock>(basePath_ + QStringLiteral(".lock"));
    switch (lock_->tryLock()) {
        case FileLock::Result::Locked:
            if (!listen()) qCDebug(lcDesktop) << "a later start cannot reach this one:" << problem_;
            return Claim::First;
        case FileLock::Result::NotALockFile:
        case FileLock::Result::Failed:
            // Run on rather than not at all; a later start will run beside this one.
            problem_ = lock_->problem() + QStringLiteral(" Later starts cannot find this clock.");
            lock_.reset();
            return Claim::Alone;
        case FileLock::Result::HeldElsewhere: break;
    }
    lock_.reset();
    // The first one may still be starting: it listens right after taking the lock. A few
    // seconds in all, however the tries go.
    QElapsedTimer waited;
    waited.start();
    do {
        if (send(ClockCommand::Show) == Sent::Done) return Claim::AlreadyRunning;
        QThread::msleep(200);
    } while (waited.elapsed() < kClaimPatienceMs);
    return Claim::Unreachable;
}

SingleInstance::Sent SingleInstance::send(ClockCommand command) {
    if (basePath_.isEmpty()) return Sent::NoClock;
    // Only a socket of this user's is asked: anything else is no clock of ours.
    struct stat st {};
    if (::lstat(encoded(basePath_).constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return Sent::NoClock;
    sockaddr_un address {};
    if (!socketAddress(basePath_, address)) return Sent::NoClock;
    // A plain socket rather than Qt's local socket: Qt's network library and the Kerberos and
    // proxy libraries it pulls in would load at every start for this one question.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Sent::NoAnswer;
    QElapsedTimer waited;
    waited.start();
    const auto waitFor = [&](short events, int budgetMs) {
        pollfd p{fd, events, 0};
        while (true) {
            const qint64 left = budgetMs - waited.elapsed();
            if (left <= 0) return false;
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
    };
    const auto fail = [fd](Sent sent) {
        ::close(fd);
        return sent;
    };
    // A full queue of connections (a clock busy starting) is tried again for a while.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOENT || errno == ECONNREFUSED) return fail(Sent::NoClock);
        if (errno != EAGAIN || waited.elapsed() >= kConnectMs) return fail(Sent::NoAnswer);
        QThread::msleep(10);
    }
    const QByteArray request = wordOf(command) + '\n';
    if (!waitFor(POLLOUT, kConnectMs) ||
        ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size())
        return fail(Sent::NoAnswer);
    waited.restart();
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kMaxLine && waitFor(POLLIN, kAnswerMs)) {
        char bytes[kMaxLine];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        answer.append(bytes, n);
    }
    ::close(fd);
    return answer.startsWith("ok\n") ? Sent::Done : Sent::NoAnswer;
}

bool SingleInstance::listen() {
    const QByteArray name = encoded(basePath_);
    sockaddr_un address {};
    if (!socketAddress(basePath_, address)) {
        problem_ = QStringLiteral("%1 is too long a path for a socket.").arg(basePath_);
        return false;
    }
    // What a clock of ours left behind is a socket; anything else there is not ours to remove.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            problem_ = QStringLiteral("%1 is %2, not the clock's socket.").arg(basePath_, FileLock::kindAt(basePath_));
            return false;
        }
        ::unlink(name.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        problem_ = QStringLiteral("%1 cannot be listened on: %2.").arg(basePath_, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    listener_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &SingleInstance::acceptPeers);
    return true;
}

void SingleInstance::stopListening() {
    for (const QPointer<Peer>& peer : std::as_const(peers_))
        if (peer) delete peer.data();
    peers_.clear();
    if (listenFd_ < 0) return;
    delete listener_;
    listener_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(encoded(basePath_).constData());
}

void SingleInstance::acceptPeers() {
    // A few at a time: a flood that never lets the queue run empty still leaves the clock
    // its turn; the notifier calls again.
    for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            peers_.removeAll(nullptr);
            while (peers_.size() >= kMaxPeers) dropOldestPeer();
            peers_.append(new Peer(fd, this));
            continue;
        }
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) return;
        if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
        // Out of descriptors or memory: the connection waits in the queue while the oldest
        // one here makes room; with none left to close, the next try comes a moment later.
        // The socket stays open either way.
        // Told once in a while, not at every connection of a flood.
        if (!lastAcceptFailure_.isValid() || lastAcceptFailure_.hasExpired(kAcceptWarningGapMs)) {
            qCWarning(lcDesktop) << "a later start's connection cannot be taken now:" << std::strerror(error);
            lastAcceptFailure_.start();
        }
        peers_.removeAll(nullptr);
        if (!peers_.isEmpty()) {
            dropOldestPeer();
            continue;
        }
        listener_->setEnabled(false);
        QTimer::singleShot(kAcceptRetryMs, this, [this] {
            if (listener_) listener_->setEnabled(true);
        });
        return;
    }
}

void SingleInstance::dropOldestPeer() {
    peers_.removeAll(nullptr);
    if (peers_.isEmpty()) return;
    Peer* oldest = peers_.takeFirst();
    qCDebug(lcDesktop) << "too many connections: the oldest is closed";
    delete oldest;
}

void SingleInstance::heard(Peer* peer, const QByteArray& line) {
    const std::optional<ClockCommand> command = commandOfWord(line.trimmed());
    if (!command) {
        qCDebug(lcDesktop) << "an unknown request ignored:" << line.left(kMaxLine).toPercentEncoding();
        peer->close();
        return;
    }
    // Answered first: the command may end this program (quit).
    peer->answer(QByteArrayLiteral("ok\n"));
    peer->close();
    emit commandReceived(*command);
}

QString SingleInstance::withoutScreenNumber(QString x11Display) {
    const qsizetype dot = x11Display.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < x11Display.size() &&
        std::all_of(x11Display.cbegin() + dot + 1, x11Display.cend(), isAsciiDigit))
        x11Display.truncate(dot);
    return x11Display;
}

QString SingleInstance::currentDisplay() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // ":0" and ":0.0" are one display; the screen number does not matter here.
        QString display = withoutScreenNumber(qEnvironmentVariable("DISPLAY"));
        if (display.startsWith(QLatin1String("unix:"))) display.remove(0, 4);
        return display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return display.isEmpty() ? QStringLiteral("wayland-0") : display;
    }
    return platform;
}

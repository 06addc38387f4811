#include "platform/SdlSoundPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/DesktopSession.h"
#include "platform/FileIo.h"
#include "platform/Logging.h"

extern char** environ;

namespace {
// No larger than any bell: the player decodes the whole sound into memory.
constexpr qint64 kMaxBellBytes = 64LL * 1024 * 1024;
// Opening a device may ask a sound server that is slow to start; a player silent this long
// has failed.
constexpr int kAnswerMs = 5000;
// How often an ended player is looked for while one sounds.
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr const char* kPlayerName = "orvanta-bell";

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}
}  // namespace

SdlSoundPlayer::SdlSoundPlayer(std::function<void()> desktopBell, QString player)
    : desktopBell_(std::move(desktopBell)),
      player_(player.isEmpty() ? installedPlayer() : std::move(player)),
      worker_([this] { run(); }) {}

SdlSoundPlayer::~SdlSoundPlayer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

QString SdlSoundPlayer::installedPlayer() {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + QLatin1Char('/') + QLatin1String(kPlayerName);
    if (QFileInfo(beside).isExecutable()) return beside;
    return folder + QStringLiteral("/../libexec/orvanta/") + QLatin1String(kPlayerName);
}

void SdlSoundPlayer::play(const QString& path) {
    {
        std::lock_guard lock(mutex_);
        // A bell that is still waiting is replaced rather than queued behind: one bell is enough.
        queue_.clear();
        queue_.push_back(path);
    }
    wake_.notify_one();
}

void SdlSoundPlayer::setHeld(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_one();
}

bool SdlSoundPlayer::waitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return queue_.empty() && !busy_; });
}

void SdlSoundPlayer::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        const auto due = [this] { return stop_ || (!held_ && !queue_.empty()); };
        // Awake only while a bell sounds, to reap its player once it ends.
        if (child_ > 0) {
            wake_.wait_for(lock, kPoll, due);
        } else {
            wake_.wait(lock, due);
        }
        if (stop_) break;
        if (!held_ && !queue_.empty()) {
            const QString path = queue_.front();
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            handle(path);
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        lock.unlock();
        endPlayer(false);
        lock.lock();
    }
    lock.unlock();
    // The program ends: so does its bell.
    endPlayer(true);
}

void SdlSoundPlayer::handle(const QString& path) {
    QByteArray bytes;
    // Read once, by the checked read (a regular file only: a FIFO would block this worker and
    // the exit), and handed over as bytes; the player never opens the file by its name.
    const FileIo::ReadStatus read = FileIo::readRegularFile(path, kMaxBellBytes, bytes);
    if (read != FileIo::ReadStatus::Ok || bytes.isEmpty()) {
        qCDebug(lcSound) << "bell not readable:" << path << FileIo::describe(read);
        ringDesktopBell();
        return;
    }
    // The new bell halts the one before it.
    endPlayer(true);
    const QByteArray answer = startPlayer(bytes);
    if (answer != "playing") {
        qCDebug(lcSound) << "bell not played:" << path << answer;
        endPlayer(true);
        ringDesktopBell();
        return;
    }
    ++played_;
}

QByteArray SdlSoundPlayer::startPlayer(const QByteArray& bytes) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return "no socket for the player";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its own end of the pair is its input and output (dup2 clears close-on-exec); what it
    // would print goes nowhere, its answer says what failed.
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(player_);
    char* argv[] = {const_cast<char*>(kPlayerName), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        return "no bell player at " + program + ": " + QByteArray(std::strerror(spawned));
    }
    child_ = pid;
    const int fd = pair[0];
    if (!sendAll(fd, bytes) || ::shutdown(fd, SHUT_WR) != 0) {
        ::close(fd);
        return "the player took no bell";
    }
    // Its one line, in slices, so that the program's end need not wait for a slow device.
    QByteArray answer;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    while (!answer.contains('\n') && answer.size() < 512 && !stop_ && std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(kPoll.count()));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // it ended without a word
        answer.append(chunk, n);
    }
    ::close(fd);
    if (!answer.contains('\n')) return answer.isEmpty() ? "no answer from the player" : answer;
    return answer.left(answer.indexOf('\n'));
}

void SdlSoundPlayer::endPlayer(bool halt) {
    const pid_t pid = child_;
    if (pid <= 0) return;
    if (halt) ::kill(pid, SIGKILL);
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid, &status, halt ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != 0) child_ = 0;  // reaped, or no longer ours to wait for
}

void SdlSoundPlayer::ringDesktopBell() {
    ++bells_;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::function<void()> bell = desktopBell_;
    QMetaObject::invokeMethod(
        app, [bell] { bell ? bell() : DesktopSession::instance().beep(); }, Qt::QueuedConnection);
}

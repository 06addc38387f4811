#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrintQString.h"
#include "TestSupport.h"
#include "platform/FileLock.h"
#include "platform/SingleInstance.h"

namespace {

// Runs `work` on a thread of its own while this thread's event loop runs (the clock under
// test answers there), and gives its result.
template <typename Work>
auto whileLoopRuns(Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
    return result.get();
}

// A raw connection to the socket at `path`, as any local program can make one; -1 if none.
int connectRaw(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the clock has closed the connection (a read sees its end).
bool closedByPeer(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        oldHome_ = qgetenv("HOME");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        qputenv("HOME", home_.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", oldRuntime_);
        qputenv("HOME", oldHome_);
    }

    QTemporaryDir runtime_;
    QTemporaryDir home_;
    QByteArray oldRuntime_, oldHome_;
};

// The first start runs; a second on the same display asks it to show itself; one on
// another display runs beside it; once the first is gone its lock is free again.
TEST_F(SingleInstanceTest, OneProgramPerDisplay) {
    auto first = std::make_unique<SingleInstance>(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_TRUE(first->basePath().startsWith(runtime_.path()));
    ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
    QSignalSpy commands(first.get(), &SingleInstance::commandReceived);

    SingleInstance second(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_EQ(whileLoopRuns([&] { return second.claim(); }), SingleInstance::Claim::AlreadyRunning);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).value<ClockCommand>(), ClockCommand::Show);

    SingleInstance otherDisplay(QStringLiteral("orvanta"), QStringLiteral("host/unix:7"));
    EXPECT_EQ(otherDisplay.claim(), SingleInstance::Claim::First);
    EXPECT_FALSE(otherDisplay.basePath().contains(QStringLiteral("host/")));

    first.reset();
    SingleInstance afterwards(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_EQ(afterwards.claim(), SingleInstance::Claim::First);
}

// Each command reaches the running clock as itself and is answered; without a clock (none
// ever ran, or one was killed and left its socket) the sender hears so at once.
TEST_F(SingleInstanceTest, CommandsReachTheRunningClockOnly) {
    SingleInstance sender(QStringLiteral("orvanta"), QStringLiteral(":6"));
    EXPECT_EQ(sender.send(ClockCommand::Hide), SingleInstance::Sent::NoClock) << "nothing there yet";

    auto clock = std::make_unique<SingleInstance>(QStringLiteral("orvanta"), QStringLiteral(":6"));
    ASSERT_EQ(clock->claim(), SingleInstance::Claim::First);
    QSignalSpy commands(clock.get(), &SingleInstance::commandReceived);
    for (ClockCommand c : {ClockCommand::Show, ClockCommand::Hide, ClockCommand::Toggle, ClockCommand::Info,
                           ClockCommand::Quit}) {
        commands.clear();
        EXPECT_EQ(whileLoopRuns([&] { return sender.send(c); }), SingleInstance::Sent::Done) << wordOf(c).constData();
        ASSERT_EQ(commands.count(), 1) << wordOf(c).constData();
        EXPECT_EQ(commands.at(0).at(0).value<ClockCommand>(), c);
        EXPECT_EQ(commandOfWord(wordOf(c)), c);
    }

    // A socket without a listener, as a killed clock leaves it.
    const int orphan = ::socket(AF_UNIX, SOCK_STREAM, 0);
    clock.reset();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(sender.basePath());
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    ASSERT_EQ(::bind(orphan, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(orphan);
    EXPECT_EQ(sender.send(ClockCommand::Quit), SingleInstance::Sent::NoClock);
}

// Words it does not know, silence, a stream of bytes and more connections than it keeps
// each cost the clock one closed connection; it goes on listening and answering.
TEST_F(SingleInstanceTest, StrangersAndFloodsLeaveTheServerListening) {
    SingleInstance clock(QStringLiteral("orvanta"), QStringLiteral(":7"));
    ASSERT_EQ(clock.claim(), SingleInstance::Claim::First);
    QSignalSpy commands(&clock, &SingleInstance::commandReceived);

    for (const QByteArray& sent : {QByteArray("reboot\n"), QByteArray("show"), QByteArray("showshowshowshowshow\n"),
                                   QByteArray(4096, 'x')}) {
        const int fd = connectRaw(clock.basePath());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, sent.constData(), static_cast<size_t>(sent.size()), MSG_NOSIGNAL), sent.size());
        if (sent == "show") ::shutdown(fd, SHUT_WR);
        EXPECT_TRUE(waitUntil([&] { return closedByPeer(fd); })) << sent.left(24).constData();
        ::close(fd);
    }
    // "show" without its newline but at the peer's end is still the word; the rest is ignored.
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).value<ClockCommand>(), ClockCommand::Show);

    // Silent connections, more than are kept: the oldest close at once, the rest when idle.
    std::vector<int> idle;
    for (int i = 0; i < SingleInstance::kMaxPeers * 3; ++i) idle.push_back(connectRaw(clock.basePath()));
    ASSERT_TRUE(std::all_of(idle.begin(), idle.end(), [](int fd) { return fd >= 0; }));
    EXPECT_TRUE(waitUntil([&] { return closedByPeer(idle.front()); }, 3000)) << "the oldest made room";
    EXPECT_TRUE(waitUntil([&] { return std::all_of(idle.begin(), idle.end(), closedByPeer); },
                          SingleInstance::kPeerIdleMs * 4))
        << "every silent connection closed";
    for (int fd : idle) ::close(fd);

    SingleInstance later(QStringLiteral("orvanta"), QStringLiteral(":7"));
    EXPECT_EQ(whileLoopRuns([&] { return later.send(ClockCommand::Toggle); }), SingleInstance::Sent::Done);
}

// Out of file descriptors, a connection cannot be taken: the clock says so once, closes its
// oldest connections to make room, keeps its socket and answers a command that waits behind
// a crowd of silent connections.
TEST_F(SingleInstanceTest, OutOfDescriptorsTheServerMakesRoomAndGoesOn) {
    SingleInstance clock(QStringLiteral("orvanta"), QStringLiteral(":10"));
    ASSERT_EQ(clock.claim(), SingleInstance::Claim::First);
    QSignalSpy commands(&clock, &SingleInstance::commandReceived);
    const QString path = clock.basePath();

    // The crowd and the command come from a process of their own, with its own descriptors.
    constexpr int kSilent = 40;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<int> silent;
        for (int i = 0; i < kSilent; ++i)
            if (const int fd = connectRaw(path); fd >= 0) silent.push_back(fd);
        const int fd = connectRaw(path);
        if (fd < 0 || ::send(fd, "toggle\n", 7, MSG_NOSIGNAL) != 7) _exit(2);
        timeval patience {10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char answer[3] = {};
        _exit(::recv(fd, answer, 3, MSG_WAITALL) == 3 && std::memcmp(answer, "ok\n", 3) == 0 ? 0 : 3);
    }

    // This process may open only a few more files than it has open now.
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto open = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/fd")).count());
    rlimit tight = before;
    tight.rlim_cur = open + 4;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    int status = -1;
    const bool ended = waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000);
    ::setrlimit(RLIMIT_NOFILE, &before);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the command was not answered";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).value<ClockCommand>(), ClockCommand::Toggle);
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "the socket stays";
}

// The lock and the socket lie only in a folder of the user's that no one else may enter:
// a runtime folder that others may enter, a link or someone else's gives way to one made
// under the home folder.
TEST_F(SingleInstanceTest, OnlyInAFolderOfTheUsersOwn) {
    const QString fallback = home_.path() + QStringLiteral("/.cache/orvanta");
    QTemporaryDir elsewhere;
    const QString open = elsewhere.path() + QStringLiteral("/open");
    const QString link = elsewhere.path() + QStringLiteral("/link");
    const QString foreign = elsewhere.path() + QStringLiteral("/foreign");
    ASSERT_TRUE(QDir().mkpath(open) && QDir().mkpath(foreign));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(runtime_.path(), link));
    const bool root = ::geteuid() == 0;
    if (root) {
        // Another user's (nobody's) folder, mode 0700.
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0700), 0);
    }

    const struct {
        QString runtime;
        QString folder;
    } cases[] = {
        {runtime_.path(), runtime_.path()},
        {open, fallback},
        {link, fallback},
        {elsewhere.path() + QStringLiteral("/missing"), fallback},
        {QString(), fallback},
        {root ? foreign : open, fallback},
    };
    for (const auto& c : cases) {
        qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        SingleInstance instance(QStringLiteral("orvanta"), QStringLiteral(":8"));
        EXPECT_EQ(QFileInfo(instance.basePath()).path(), c.folder) << c.runtime.toStdString();
        if (c.folder == fallback) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u) << "made private";
        }
    }

    // A home folder that others may write into offers no private folder at all: the clock
    // runs alone and says why.
    ASSERT_EQ(::chmod(QFile::encodeName(home_.path()).constData(), 0777), 0);
    ASSERT_TRUE(QDir(fallback).removeRecursively());
    qputenv("XDG_RUNTIME_DIR", open.toUtf8());
    SingleInstance homeless(QStringLiteral("orvanta"), QStringLiteral(":8"));
    EXPECT_TRUE(homeless.basePath().isEmpty());
    EXPECT_EQ(homeless.claim(), SingleInstance::Claim::Alone);
    EXPECT_TRUE(homeless.problem().contains(QStringLiteral("XDG_RUNTIME_DIR"))) << homeless.problem().toStdString();
    EXPECT_EQ(homeless.send(ClockCommand::Show), SingleInstance::Sent::NoClock);
    ::chmod(QFile::encodeName(home_.path()).constData(), 0700);
}

// Something else than a lock file at the lock's path, or than a socket at the socket's,
// neither blocks the start nor is removed; the problem names what lies there.
TEST_F(SingleInstanceTest, AFifoFolderOrLinkAtTheLockOrSocketPath) {
    const QString base = SingleInstance(QStringLiteral("orvanta"), QStringLiteral(":9")).basePath();
    const QString lock = base + QStringLiteral(".lock");
    const auto fifo = [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; };
    const auto folder = [](const QString& p) { return QDir().mkdir(p); };
    const auto link = [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); };
    const struct {
        const char* what;
        bool atLock;
        std::function<bool(const QString&)> make;
        const char* words;
    } cases[] = {
        {"FIFO at the lock", true, fifo, "is a FIFO, not a lock file"},
        {"folder at the lock", true, folder, "is a folder, not a lock file"},
        {"link at the lock", true, link, "is a symbolic link, not a lock file"},
        {"FIFO at the socket", false, fifo, "is a FIFO, not the clock's socket"},
        {"folder at the socket", false, folder, "is a folder, not the clock's socket"},
    };
    for (const auto& c : cases) {
        const QString path = c.atLock ? lock : base;
        ASSERT_TRUE(c.make(path)) << c.what;
        const QString kind = FileLock::kindAt(path);
        {
            SingleInstance instance(QStringLiteral("orvanta"), QStringLiteral(":9"));
            const auto claim = whileLoopRuns([&] { return instance.claim(); });
            EXPECT_EQ(claim, c.atLock ? SingleInstance::Claim::Alone : SingleInstance::Claim::First) << c.what;
            EXPECT_TRUE(instance.problem().contains(QString::fromUtf8(c.words))) << c.what << ": " << instance.problem().toStdString();
        }
        EXPECT_EQ(FileLock::kindAt(path), kind) << c.what << ": left as it was";
        QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        QFile::remove(lock);
    }
}

// The lock's file name keeps letters, digits, ".", "_" and "-" and writes "_" for any other
// character; a display's screen number is not part of it.
TEST_F(SingleInstanceTest, FileNamesAndDisplays) {
    const QString prefix = runtime_.path() + QStringLiteral("/orvanta-");
    for (auto [display, part] : {std::pair{":0", "_0"}, {"host.example:10.0", "host.example_10.0"},
                                 {"a b/\u00e7\U0001F600-9_z", "a_b___-9_z"}})
        EXPECT_EQ(SingleInstance(QStringLiteral("orvanta"), QString::fromUtf8(display)).basePath(), prefix + part)
            << display;
    for (auto [display, key] : {std::pair{":0.1", ":0"}, {":0", ":0"}, {"host:12.34", "host:12"},
                                {"host.example:3", "host.example:3"}, {":0.", ":0."}, {":0.x1", ":0.x1"}})
        EXPECT_EQ(SingleInstance::withoutScreenNumber(QString::fromUtf8(display)), QString::fromUtf8(key)) << display;
    EXPECT_EQ(commandOfWord("reboot"), std::nullopt);
    EXPECT_EQ(commandOfWord("Show"), std::nullopt);
}

}  // namespace

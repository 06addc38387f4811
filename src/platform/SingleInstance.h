#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "platform/FileLock.h"

class QSocketNotifier;

// What a later start of the program asks of the running clock. On the socket each is one
// word on a line; the clock answers "ok" once it has taken the command.
enum class ClockCommand { Show, Hide, Toggle, Info, Quit };
QByteArray wordOf(ClockCommand command);
std::optional<ClockCommand> commandOfWord(const QByteArray& word);

// One program per user and display. The first start holds a lock file and listens on a
// local socket beside it, both in a folder that only the user can enter (the runtime folder,
// else one under the home folder); a later start finds the lock taken and sends its command
// (by default: show yourself) through the socket.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,           // this process runs; commandReceived() reports later starts
        AlreadyRunning,  // another one runs and was asked to show itself
        Unreachable,     // another one holds the lock but does not answer
        Alone,           // no lock can be had here (problem() says why): this one runs without
    };
    enum class Sent {
        Done,      // the running clock took the command
        NoClock,   // no clock listens on this display
        NoAnswer,  // something listens but did not take it
    };

    // `name` tells programs apart, `display` the display they run on (both go into file names).
    SingleInstance(const QString& name, const QString& display, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Sends `command` to the clock that runs on this display, without claiming anything.
    Sent send(ClockCommand command);
    // The lock and the socket go now, as at the end of this object; for an end of the
    // process that runs no destructor (AbruptExitGuard).
    void release();
    // Where the lock and the socket lie (without ".lock"); empty without a private folder.
    const QString& basePath() const { return basePath_; }
    // Why the last claim() ran alone or a later start cannot reach this one, as a sentence.
    const QString& problem() const { return problem_; }

    // A folder only this user may enter: $XDG_RUNTIME_DIR if it is one, else
    // ~/.cache/orvanta, made and checked; empty (and `why` set) if neither is.
    static QString privateFolder(QString* why = nullptr);
    // The display this process talks to: "$DISPLAY" without its screen number on X11,
    // "$WAYLAND_DISPLAY" on Wayland, else the platform's name.
    static QString currentDisplay();
    // An X11 display name without its screen number: ":0.1" and ":0" are one display.
    static QString withoutScreenNumber(QString x11Display);

    // A connection that has said nothing for this long is closed.
    static constexpr int kPeerIdleMs = 2000;
    // At most this many connections are kept open; a new one closes the oldest.
    static constexpr int kMaxPeers = 16;

signals:
    // A later start sent this command.
    void commandReceived(ClockCommand command);

private:
    class Peer;
    bool listen();
    void stopListening();
    void acceptPeers();
    void dropOldestPeer();
    void heard(Peer* peer, const QByteArray& line);

    QString basePath_;
    QString problem_;
    std::unique_ptr<FileLock> lock_;
    int listenFd_ = -1;
    QSocketNotifier* listener_ = nullptr;
    QList<QPointer<Peer>> peers_;  // oldest first
    QElapsedTimer lastAcceptFailure_;
};

#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One program per user and display. The first start holds a lock file and listens on a
// local socket beside it (both in the user's private runtime folder); a later start finds
// the lock taken, asks the first one through the socket to show itself and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,           // this process runs; showRequested() reports later starts
        AlreadyRunning,  // another one runs and was asked to show itself
        Unreachable,     // another one holds the lock but does not answer
    };

    // `name` tells programs apart, `display` the display they run on (both go into file names).
    SingleInstance(const QString& name, const QString& display, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // The lock and the socket go now, as at the end of this object; for an end of the
    // process that runs no destructor (AbruptExitGuard).
    void release();
    // Where the lock and the socket lie (without ".lock").
    const QString& basePath() const { return basePath_; }

    // The display this process talks to: "$DISPLAY" without its screen number on X11,
    // "$WAYLAND_DISPLAY" on Wayland, else the platform's name.
    static QString currentDisplay();
    // An X11 display name without its screen number: ":0.1" and ":0" are one display.
    static QString withoutScreenNumber(QString x11Display);

signals:
    // A later start asked this one to come to view.
    void showRequested();

private:
    void onConnection();

    QString basePath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM (kill, shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal or the session went
// away) delivered into the event loop: the handler only writes the signal's number into a
// pipe, and received() is emitted from the loop, where saving and quitting are safe.
// One instance at a time; the previous handlers come back when it is destroyed.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then act as before).
    bool watching() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

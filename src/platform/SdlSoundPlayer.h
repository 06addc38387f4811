#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>

#include "platform/SoundPlayer.h"

// Plays bells through SDL2_mixer in a small process of its own (orvanta-bell, one per bell),
// started from a worker thread, so that neither the sound library's forty libraries nor the
// device's opening become part of the clock: they last as long as the bell and no longer.
// The file is read here, by the careful read, and handed over as bytes. When there is no
// audio device or player, or the file is missing or cannot be decoded, the desktop's bell
// rings instead (posted to the GUI thread). A new bell halts one still sounding.
class SdlSoundPlayer : public ISoundPlayer {
public:
    // `desktopBell` runs on the GUI thread; the default is the desktop session's bell.
    // `player` is the bell player's program; empty: the one installed with the clock.
    explicit SdlSoundPlayer(std::function<void()> desktopBell = {}, QString player = {});
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const QString& path) override;
    void setHeld(bool held) override;

    // Next to the program (a build tree), else in the libexec folder beside its bin folder.
    static QString installedPlayer();

    // For tests: waits until every request so far has been handled (sounding or refused).
    bool waitIdle(int timeoutMs);
    int playedCount() const { return played_; }
    int bellCount() const { return bells_; }
    // For tests: whether a bell's process still runs.
    bool sounding() const { return child_ > 0; }

private:
    void run();
    void handle(const QString& path);
    // Starts the player with the bell's bytes; its answer, or why there is none.
    QByteArray startPlayer(const QByteArray& bytes);
    // A player that has ended is reaped; `halt` ends one that still sounds.
    void endPlayer(bool halt);
    void ringDesktopBell();

    std::function<void()> desktopBell_;
    const QString player_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<QString> queue_;
    bool busy_ = false;
    bool held_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> played_{0};
    std::atomic<int> bells_{0};
    std::atomic<pid_t> child_{0};  // written by the worker only

    std::thread worker_;  // last: starts after everything above exists
};

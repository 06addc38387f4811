#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/SoundPlayer.h"

struct Mix_Chunk;

// Plays bells through SDL2_mixer on a worker thread of its own, so that opening the audio
// device and decoding a file never hold up the face tick. When there is no audio device, or
// the file is missing or cannot be decoded, the desktop's bell rings instead (posted to the
// GUI thread). The device is opened for a sound and closed again once it is quiet, so an
// idle clock keeps no audio stream running.
class SdlSoundPlayer : public ISoundPlayer {
public:
    // `desktopBell` runs on the GUI thread; the default is the desktop session's bell.
    explicit SdlSoundPlayer(std::function<void()> desktopBell = {});
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const QString& path) override;
    void setHeld(bool held) override;

    // For tests: waits until every request so far has been handled.
    bool waitIdle(int timeoutMs);
    int playedCount() const { return played_; }
    int bellCount() const { return bells_; }

private:
    void run();
    void handle(const QString& path);
    bool openDevice();
    void closeDevice();
    void ringDesktopBell();

    std::function<void()> desktopBell_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<QString> queue_;
    bool busy_ = false;
    bool stop_ = false;
    bool held_ = false;
    std::atomic<int> played_{0};
    std::atomic<int> bells_{0};

    // Worker thread only.
    bool deviceOpen_ = false;
    bool loaded_ = false;
    Mix_Chunk* chunk_ = nullptr;
    QString chunkPath_;
    qint64 chunkStamp_ = -1;

    std::thread worker_;  // last: starts after everything above exists
};

#include "platform/SdlSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <chrono>

namespace {
// How long the device stays open after the last sound ended.
constexpr auto kQuietBeforeClose = std::chrono::milliseconds(1500);
constexpr auto kPoll = std::chrono::milliseconds(100);

qint64 stampOf(const QFileInfo& info) {
    return info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20);
}
}  // namespace

SdlSoundPlayer::SdlSoundPlayer(std::function<void()> desktopBell)
    : desktopBell_(std::move(desktopBell)), worker_([this] { run(); }) {}

SdlSoundPlayer::~SdlSoundPlayer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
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

bool SdlSoundPlayer::waitIdle(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return queue_.empty() && !busy_; });
}

void SdlSoundPlayer::run() {
    auto quietSince = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (true) {
        if (deviceOpen_) {
            wake_.wait_for(lock, kPoll, [this] { return stop_ || !queue_.empty(); });
        } else {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        }
        if (stop_) break;
        if (!queue_.empty()) {
            const QString path = queue_.front();
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            handle(path);
            lock.lock();
            busy_ = false;
            quietSince = std::chrono::steady_clock::now();
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        if (deviceOpen_) {
            lock.unlock();
            const bool playing = Mix_Playing(-1) > 0;
            const auto now = std::chrono::steady_clock::now();
            if (playing) quietSince = now;
            else if (now - quietSince >= kQuietBeforeClose) closeDevice();
            lock.lock();
        }
    }
    lock.unlock();
    closeDevice();
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::openDevice() {
    if (deviceOpen_) return true;
    // The clock's own handlers decide what SIGINT and SIGTERM do, not the sound library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        // No device now; a later bell tries again (a sound server may have started).
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(4);
    deviceOpen_ = true;
    return true;
}

void SdlSoundPlayer::closeDevice() {
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
        chunkPath_.clear();
        chunkStamp_ = -1;
    }
    if (deviceOpen_) {
        Mix_CloseAudio();
        deviceOpen_ = false;
    }
}

void SdlSoundPlayer::handle(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !openDevice()) {
        ringDesktopBell();
        return;
    }
    // The decoded bell is kept while the device is open; a changed file is decoded again.
    const qint64 stamp = stampOf(info);
    if (!chunk_ || chunkPath_ != path || chunkStamp_ != stamp) {
        if (chunk_) Mix_FreeChunk(chunk_);  // halts it first if it still plays
        chunk_ = Mix_LoadWAV(QFile::encodeName(path).constData());
        chunkPath_ = path;
        chunkStamp_ = stamp;
    }
    if (!chunk_ || Mix_PlayChannel(-1, chunk_, 0) < 0) {
        ringDesktopBell();
        return;
    }
    ++played_;
}

void SdlSoundPlayer::ringDesktopBell() {
    ++bells_;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::function<void()> bell = desktopBell_;
    QMetaObject::invokeMethod(
        app, [bell] { bell ? bell() : QApplication::beep(); }, Qt::QueuedConnection);
}

#include "platform/SdlSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <type_traits>

#include "platform/DesktopSession.h"
#include "platform/FileIo.h"
#include "platform/Logging.h"

namespace {
// The sound library and the forty libraries it pulls in (decoders, sound servers, Wayland)
// are loaded at the first bell, not at start-up: a clock that never rings never pays for them.
// Every function the player calls is named once below: its member and the library's symbol.
#define SDL_API_FUNCTIONS(X)                                                                  \
    X(SetHint, SDL_SetHint) X(WasInit, SDL_WasInit) X(InitSubSystem, SDL_InitSubSystem)         \
    X(QuitSubSystem, SDL_QuitSubSystem) X(RWFromConstMem, SDL_RWFromConstMem) X(OpenAudio, Mix_OpenAudio) \
    X(AllocateChannels, Mix_AllocateChannels) X(CloseAudio, Mix_CloseAudio)                     \
    X(FreeChunk, Mix_FreeChunk) X(LoadWAV_RW, Mix_LoadWAV_RW)                                   \
    X(PlayChannelTimed, Mix_PlayChannelTimed) X(Playing, Mix_Playing)

struct SdlApi {
#define SDL_API_MEMBER(member, symbol) decltype(&::symbol) member = nullptr;
    SDL_API_FUNCTIONS(SDL_API_MEMBER)
#undef SDL_API_MEMBER
};

// Null when the library is not installed (the desktop bell rings instead). Loaded once and
// kept: unloading a sound library with threads of its own is not safe.
const SdlApi* sdlApi() {
    static const SdlApi* api = []() -> const SdlApi* {
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            qCDebug(lcSound) << "no sound library, the desktop bell rings instead:" << dlerror();
            return nullptr;
        }
        static SdlApi a;
        bool complete = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn;
        };
#define SDL_API_BIND(member, symbol) bind(a.member, #symbol);
        SDL_API_FUNCTIONS(SDL_API_BIND)
#undef SDL_API_BIND
        if (!complete) qCDebug(lcSound) << "the sound library lacks a function, the desktop bell rings instead";
        return complete ? &a : nullptr;
    }();
    return api;
}

// ALSA prints its complaints (no card, no configuration) straight to the terminal, several
// lines at every opening of the device; they go to our sound category instead. SDL loads
// the same libasound.so.2, so the handler set here is the one it uses.
void alsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCDebug(lcSound).nospace() << "ALSA " << file << ":" << line << " (" << function << "): " << text
                               << (err ? " error " : "") << (err ? QString::number(err) : QString());
}

void quietAlsa() {
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return true;  // no ALSA: nothing to quiet; kept loaded otherwise, like SDL itself
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsaMessage);
        return true;
    }();
    (void)done;
}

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
    auto quietSince = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (true) {
        const auto due = [this] { return stop_ || (!held_ && !queue_.empty()); };
        if (deviceOpen_) {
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
            quietSince = std::chrono::steady_clock::now();
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        if (deviceOpen_) {
            lock.unlock();
            const bool playing = sdlApi()->Playing(-1) > 0;
            const auto now = std::chrono::steady_clock::now();
            if (playing) quietSince = now;
            else if (now - quietSince >= kQuietBeforeClose) closeDevice();
            lock.lock();
        }
    }
    lock.unlock();
    closeDevice();
    // Only a player that has rung loaded the library; never load it just to shut it down.
    if (loaded_ && sdlApi()->WasInit(SDL_INIT_AUDIO)) sdlApi()->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::openDevice() {
    if (deviceOpen_) return true;
    const SdlApi* sdl = sdlApi();
    if (!sdl) return false;
    loaded_ = true;
    // The clock's own handlers decide what SIGINT and SIGTERM do, not the sound library.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quietAlsa();
    if (!sdl->WasInit(SDL_INIT_AUDIO) && sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (sdl->OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        // No device now; a later bell tries again (a sound server may have started).
        qCDebug(lcSound) << "no sound device; the next bell tries again";
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl->AllocateChannels(4);
    deviceOpen_ = true;
    return true;
}

void SdlSoundPlayer::closeDevice() {
    if (chunk_) {
        sdlApi()->FreeChunk(chunk_);
        chunk_ = nullptr;
        chunkPath_.clear();
        chunkStamp_ = -1;
    }
    if (deviceOpen_) {
        sdlApi()->CloseAudio();
        deviceOpen_ = false;
    }
}

void SdlSoundPlayer::handle(const QString& path) {
    const QFileInfo info(path);
    // No larger than any bell: the whole sound is decoded into memory.
    constexpr qint64 kMaxBellBytes = 64LL * 1024 * 1024;
    if (!info.isFile() || info.size() > kMaxBellBytes) {
        ringDesktopBell();
        return;
    }
    // The decoded bell is kept while the device is open; a changed file is decoded again.
    const qint64 stamp = stampOf(info);
    const bool cached = chunk_ && chunkPath_ == path && chunkStamp_ == stamp;
    QByteArray bytes;
    // Read once, by the checked read (a regular file only: a FIFO swapped in since the look
    // above would block this worker and the exit), and handed over as bytes; the sound
    // library never opens the file by its name.
    if (!cached && FileIo::readRegularFile(path, kMaxBellBytes, bytes) != FileIo::ReadStatus::Ok) {
        qCDebug(lcSound) << "bell not readable:" << path;
        ringDesktopBell();
        return;
    }
    if (!openDevice()) {
        ringDesktopBell();
        return;
    }
    if (!cached) {
        const SdlApi* sdl = sdlApi();
        if (chunk_) sdl->FreeChunk(chunk_);  // halts it first if it still plays
        // The chunk holds its own decoded copy: the bytes may go after this call.
        chunk_ = sdl->LoadWAV_RW(sdl->RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1);
        chunkPath_ = path;
        chunkStamp_ = stamp;
    }
    if (!chunk_ || sdlApi()->PlayChannelTimed(-1, chunk_, 0, -1) < 0) {
        qCDebug(lcSound) << "bell not played:" << path;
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
        app, [bell] { bell ? bell() : DesktopSession::instance().beep(); }, Qt::QueuedConnection);
}

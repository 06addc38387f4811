// The bell player: a small process of its own that plays one bell and ends. The clock starts
// it for each bell, so the sound library and the forty libraries it pulls in (decoders, sound
// servers, Wayland) never become part of the clock's own memory, which runs all day.
//
// Protocol, on the descriptor it is given as standard input and output (a socket): the bell's
// bytes arrive until the clock shuts its side; the player answers one line, "playing" once
// the sound has started, or "failed: <reason>" (then the clock rings the desktop's bell), and
// ends when the sound has finished. Ending it early halts the sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The clock reads at most this much of a bell file (the same cap).
constexpr size_t kMaxBellBytes = 64u * 1024 * 1024;

void answer(const std::string& line) {
    const std::string text = line + '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the clock has gone: nothing to tell
        done += static_cast<size_t>(n);
    }
}

int fail(const std::string& why) {
    answer("failed: " + why);
    return 1;
}

bool readAll(std::vector<char>& bytes) {
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (bytes.size() + static_cast<size_t>(n) > kMaxBellBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its complaints (no card, no configuration) straight to the terminal at every
// opening of the device; the answer line says what failed instead.
void quietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
        set(ignoreAlsa);
}
}  // namespace

int main() {
    std::vector<char> bytes;
    if (!readAll(bytes)) return fail("the bell could not be read");
    if (bytes.empty()) return fail("an empty bell");
    // Ended by the clock with a signal, as any process is: no handlers of SDL's in the way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no sound: ") + SDL_GetError());
    constexpr int kBufferFrames = 2048;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) return fail(std::string("no sound device: ") + Mix_GetError());
    Mix_AllocateChannels(1);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) return fail(std::string("not a sound: ") + Mix_GetError());
    std::vector<char>().swap(bytes);  // the chunk holds its own decoded copy
    if (Mix_PlayChannel(-1, chunk, 0) < 0) return fail(std::string("not played: ") + Mix_GetError());
    answer("playing");
    while (Mix_Playing(-1) > 0) SDL_Delay(50);
    // The mixer is done once it has handed the last samples on; the device and the sound
    // server still hold up to two buffers of them, which closing now would cut from the bell.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && rate > 0) SDL_Delay(static_cast<Uint32>(2 * kBufferFrames * 1000 / rate + 50));
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

#include "platform/AbruptExit.h"

#include <cstdlib>
#include <thread>

namespace {
std::function<void()>& pending() {
    static std::function<void()> words;
    return words;
}
std::thread::id& owner() {
    static std::thread::id id;
    return id;
}

void runPending() {
    std::function<void()> words;
    words.swap(pending());
    // Only on the thread that made the guard (Qt's X connection ends the process from the
    // main thread): anywhere else the function would race that thread's own work.
    if (!words || std::this_thread::get_id() != owner()) return;
    // Nothing may leave an exit handler.
    try {
        words();
    } catch (...) {
    }
}
}  // namespace

AbruptExitGuard::AbruptExitGuard(std::function<void()> lastWords) {
    // Registered after the function's own storage exists, so it runs before that is destroyed.
    owner() = std::this_thread::get_id();
    pending() = std::move(lastWords);
    static const bool registered = std::atexit(runPending) == 0;
    (void)registered;
}

AbruptExitGuard::~AbruptExitGuard() { pending() = nullptr; }

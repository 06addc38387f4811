#include "platform/AbruptExit.h"

#include <cstdlib>

namespace {
std::function<void()>& pending() {
    static std::function<void()> words;
    return words;
}

void runPending() {
    std::function<void()> words;
    words.swap(pending());
    if (!words) return;
    // Nothing may leave an exit handler.
    try {
        words();
    } catch (...) {
    }
}
}  // namespace

AbruptExitGuard::AbruptExitGuard(std::function<void()> lastWords) {
    // Registered after the function's own storage exists, so it runs before that is destroyed.
    pending() = std::move(lastWords);
    static const bool registered = std::atexit(runPending) == 0;
    (void)registered;
}

AbruptExitGuard::~AbruptExitGuard() { pending() = nullptr; }

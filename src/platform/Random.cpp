/*
 * Draws random numbers from an engine seeded with the clock.
 */
#include "platform/Random.h"

#include <chrono>

SystemRandom::SystemRandom() { seedFromTime(); }

void SystemRandom::seedFromTime() {
    engine_.seed(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int SystemRandom::bounded(int n) {
    // Both ends are inclusive, hence n - 1.
    if (n <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(engine_));
}

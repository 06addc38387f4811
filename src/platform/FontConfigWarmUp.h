#pragma once
#include <thread>

// Reads the system's font configuration and font cache on a thread of its own while the
// program starts, so that the first text drawn does not wait for it. The toolkit takes the
// same configuration once it asks for its first font.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread thread_;
};

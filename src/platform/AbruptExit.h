#pragma once
#include <functional>

// Qt ends the process through exit() when its X11 connection breaks (a logout that simply
// ends the X server): the event loop never returns and no destructor of main's runs. While a
// guard lives, its function runs in that end path, before the C++ runtime's own teardown of
// what was made before the guard. The function must need no display. One guard at a time;
// a guard that is destroyed (the ordinary end) runs nothing.
class AbruptExitGuard {
public:
    explicit AbruptExitGuard(std::function<void()> lastWords);
    ~AbruptExitGuard();
    AbruptExitGuard(const AbruptExitGuard&) = delete;
    AbruptExitGuard& operator=(const AbruptExitGuard&) = delete;
};

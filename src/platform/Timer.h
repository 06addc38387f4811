#pragma once
#include <functional>
#include <memory>

class QTimer;

// A window timer of the GUI thread: an interval, an enabled flag and a tick handler.
// Changing the interval of an enabled timer restarts its count, like the classic timer.
class Timer {
public:
    explicit Timer(int intervalMs = 1000, bool enabled = false, bool singleShot = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTimer(std::function<void()> handler) { handler_ = std::move(handler); }
    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Runs the tick handler now, as the timer would.
    void fire();

private:
    std::unique_ptr<QTimer> timer_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_ = false;
    bool singleShot_;
};

#pragma once
#include <cstdint>

// A local date and time to the second, as the system's date decoding gives it.
struct LocalDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;

    // OLE Automation date: days since 30 December 1899, the fraction being the time of day.
    double toOleDate() const;
    static LocalDateTime fromOleDate(double value);
    bool isValid() const;

    // The range of the clock's date fields: a date read from a file is brought into it
    // rather than replaced.
    static LocalDateTime earliest() { return {100, 1, 1, 0, 0, 0}; }
    static LocalDateTime latest() { return {9999, 12, 31, 23, 59, 59}; }
    LocalDateTime clamped() const;
};

// The local clock; injected so that tests and the soak run can pin or drive time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual LocalDateTime now() const = 0;
};

class SystemClock : public IClock {
public:
    LocalDateTime now() const override;

private:
    // When the time zone was last read (seconds since 1970): it is read again once a
    // minute, not at every tick.
    mutable int64_t zoneRead_ = 0;
};

// A clock that shows what it is told; for tests and simulated runs.
class FixedClock : public IClock {
public:
    explicit FixedClock(LocalDateTime t = {}) : t_(t) {}
    LocalDateTime now() const override { return t_; }
    void set(LocalDateTime t) { t_ = t; }
    void advanceSeconds(int64_t seconds);

private:
    LocalDateTime t_;
};

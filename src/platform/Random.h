#pragma once
#include <cstdint>
#include <random>

// bounded(n): a uniform whole number from 0 to n - 1; 0 for n <= 0.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual int bounded(int n) = 0;
};

class SystemRandom : public IRandom {
public:
    SystemRandom();
    void seedFromTime();
    void seed(uint64_t value) { engine_.seed(value); }
    int bounded(int n) override;

private:
    std::mt19937_64 engine_;
};

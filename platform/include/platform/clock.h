#pragma once
#include <cstdint>

namespace platform {

struct LocalDateTime {
    int year = 2000;   // four digits
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 6;   // 0 Sunday .. 6 Saturday
};

// The one clock of the system: monotonic millisecond ticks (64 bits, never
// wrap), sleeping, and the local wall-clock time. Tests replace it so that
// waits run instantly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t tickMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    virtual LocalDateTime localNow() = 0;
};

// The clock in force (the real one unless a test installed another).
Clock& clock();
// Installs a clock; nullptr restores the real one. Returns the previous one
// (nullptr when it was the real one).
Clock* setClock(Clock* c);

inline uint64_t tickMs() { return clock().tickMs(); }
inline void sleepMs(uint32_t ms) { clock().sleepMs(ms); }
inline LocalDateTime localNow() { return clock().localNow(); }

// A clock for tests: time moves only when someone sleeps or calls advance().
class FakeClock : public Clock {
public:
    uint64_t now = 1'000'000;
    LocalDateTime wall{};
    uint64_t sleeps = 0;       // number of sleep calls
    uint64_t slept = 0;        // total milliseconds slept
    uint64_t tickStep = 0;     // added to `now` on every tickMs() call

    uint64_t tickMs() override
    {
        uint64_t t = now;
        now += tickStep;
        return t;
    }
    void sleepMs(uint32_t ms) override
    {
        ++sleeps;
        slept += ms;
        now += ms;
    }
    LocalDateTime localNow() override { return wall; }
    void advance(uint64_t ms) { now += ms; }
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) : previous_(setClock(&c)) {}
    ~ScopedClock() { setClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

} // namespace platform

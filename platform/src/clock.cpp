/*
 * Supplies the process's clock. clock() returns what setClock last installed, or a built-in real
 * clock while none is set. setClock returns the previous clock so a caller can put it back.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class RealClock : public Clock {
public:
    uint64_t tickMs() override
    {
        using namespace std::chrono;
        // This is monotonic time with an unspecified starting point, so only differences between
        // two ticks mean anything.
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleepMs(uint32_t ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    LocalDateTime localNow() override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm t{};
        localtime_r(&ts.tv_sec, &t);
        LocalDateTime d;
        d.year = t.tm_year + 1900;
        d.month = t.tm_mon + 1;
        d.day = t.tm_mday;
        d.hour = t.tm_hour;
        d.minute = t.tm_min;
        d.second = t.tm_sec;
        // These are whole milliseconds of the same instant whose seconds were converted;
        // 999,999,999 ns gives 999.
        d.millisecond = static_cast<int>(ts.tv_nsec / 1'000'000);
        d.weekday = t.tm_wday;
        return d;
    }
};

RealClock realClock;
Clock* current = nullptr;

} // namespace

Clock& clock() { return current ? *current : realClock; }

Clock* setClock(Clock* c)
{
    Clock* previous = current;
    current = c;
    return previous;
}

} // namespace platform

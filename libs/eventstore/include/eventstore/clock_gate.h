#pragma once
// Deadline checks for loops that look at the clock once per event, such as
// the 100 ms progress updates of the merge's callers. Reading the clock costs
// more than handling an event, so the gate reads it only on some calls: while
// successive reads find the clock on the same millisecond, the number of calls
// between reads doubles up to kMaxStride; as soon as a read finds the clock
// moved, it reads again at the very next call. A deadline is thus seen at most
// kMaxStride calls late, and a clock that moves at every read (a test's fake
// clock with a tick step) is read at every call, exactly as without the gate.
#include <algorithm>
#include <cstdint>

#include "platform/clock.h"

namespace eventstore {

class ClockGate {
public:
    static constexpr uint32_t kMaxStride = 64;

    // True when the clock, if read on this call, is at or past `deadline`.
    bool reached(uint64_t deadline)
    {
        if (skip_ > 0) {
            --skip_;
            return false;
        }
        const uint64_t now = platform::tickMs();
        stride_ = now == last_ ? std::min(stride_ * 2, kMaxStride) : 1;
        last_ = now;
        if (now >= deadline) {
            stride_ = 1;
            return true;
        }
        skip_ = stride_ - 1;
        return false;
    }

private:
    uint64_t last_ = UINT64_MAX;   // no read yet
    uint32_t stride_ = 1;
    uint32_t skip_ = 0;
};

} // namespace eventstore

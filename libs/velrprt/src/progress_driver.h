// Drives the caller's progress bar: range 0..100, an update (position, pump,
// abort check) at most every 100 ms, and at most ClockGate::kMaxStride events
// after 100 ms have passed.
#pragma once
#include <algorithm>
#include <cstdint>

#include "eventstore/clock_gate.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "velrprt/results.h"

namespace velrprt {

class ProgressDriver {
public:
    explicit ProgressDriver(const VelProgress* progress) : progress_(progress) {}

    void start()
    {
        platform::progressRange(progress_, 0, 100);
        platform::progressPosition(progress_, 0);
        platform::progressPump(progress_);
        due_ = platform::tickMs() + kIntervalMs;
    }

    // 0, or 63 when the abort flag is on at an update. `done` and `span` give
    // the position done × 100 / span, computed in 64 bits and kept in 0..100.
    uint8_t tick(int64_t done, int64_t span)
    {
        if (!gate_.reached(due_))
            return kOk;
        if (span < 1)
            span = 1;
        const int64_t pos = std::clamp<int64_t>(done * 100 / span, 0, 100);
        platform::progressPosition(progress_, static_cast<int32_t>(pos));
        platform::progressPump(progress_);
        due_ = platform::tickMs() + kIntervalMs;
        return abortRequested() ? kAborted : kOk;
    }

    void finish()
    {
        platform::progressPosition(progress_, 100);
        platform::progressPump(progress_);
    }

private:
    static constexpr uint64_t kIntervalMs = 100;
    const VelProgress* progress_;
    uint64_t due_ = 0;
    eventstore::ClockGate gate_;   // the clock is read only on some ticks
};

} // namespace velrprt

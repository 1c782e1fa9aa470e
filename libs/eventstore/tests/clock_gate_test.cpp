#include <gtest/gtest.h>

#include <random>

#include "eventstore/clock_gate.h"
#include "platform/clock.h"

using eventstore::ClockGate;

TEST(ClockGate, AClockThatMovesAtEveryReadIsReadAtEveryCall)
{
    platform::FakeClock clock;
    clock.tickStep = 1;
    platform::ScopedClock scoped(clock);
    ClockGate gate;
    const uint64_t start = clock.now;
    const uint64_t deadline = start + 10;
    int calls = 0;
    while (!gate.reached(deadline))
        ++calls;
    // Reads 0..9 found the clock before the deadline, the 11th is at it.
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(clock.now, start + 11);
}

TEST(ClockGate, AJumpOfAStandingClockIsSeenWithinTheStride)
{
    platform::FakeClock clock;   // stands still unless advanced
    platform::ScopedClock scoped(clock);
    ClockGate gate;
    const uint64_t deadline = clock.now + 100;
    for (int i = 0; i < 10'000; ++i)
        ASSERT_FALSE(gate.reached(deadline));
    clock.advance(100);
    int calls = 1;
    while (!gate.reached(deadline))
        ++calls;
    EXPECT_LE(calls, static_cast<int>(ClockGate::kMaxStride));
}

// Against reading the clock at every call: never a deadline reported before
// the clock reaches it, never later than the stride after.
TEST(ClockGate, NeverEarlyAndAtMostTheStrideLate)
{
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock);
    std::mt19937 rng(7);
    ClockGate gate;
    uint64_t deadline = clock.now + 100;
    int lateBy = 0;   // calls since the clock reached the deadline
    for (int i = 0; i < 200'000; ++i) {
        // Mostly standing still, now and then a step of a few milliseconds.
        if (rng() % 500 == 0)
            clock.advance(rng() % 40);
        const bool passed = clock.now >= deadline;
        if (gate.reached(deadline)) {
            ASSERT_TRUE(passed) << i;
            deadline = clock.now + 100;
            lateBy = 0;
        } else if (passed) {
            ++lateBy;
            ASSERT_LT(lateBy, static_cast<int>(ClockGate::kMaxStride)) << i;
        }
    }
}

/*
 * Checks the little-endian writers against the bounds-checked reader, the fake clock and the scope
 * that installs it, and that user and host names are never empty. It also checks that progress
 * calls with a null or empty handle do nothing.
 */
#include "platform/clock.h"
#include "platform/le.h"
#include "platform/progress.h"
#include "platform/user.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LittleEndian, FieldsAreWrittenAndReadLowByteFirst)
{
    std::string out;
    putU8(out, 0xAB);
    putU16(out, 0x1234);
    putU32(out, 0x89ABCDEF);
    putI16(out, -2);
    putI32(out, -1440);
    // -2 becomes FE FF and -1440 (0xFFFFFA60) becomes 60 FA FF FF: each field is two's complement,
    // low byte first, 13 bytes in all.
    EXPECT_EQ(out, std::string("\xAB\x34\x12\xEF\xCD\xAB\x89\xFE\xFF\x60\xFA\xFF\xFF", 13));

    LeReader r(out);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u32(), 0x89ABCDEFu);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), -1440);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);

    char buf[4];
    setU32(buf, 0x01020304);
    EXPECT_EQ(getU32(buf), 0x01020304u);
    setI32(buf, -5);
    EXPECT_EQ(getI32(buf), -5);
    setU16(buf, 0xBEEF);
    EXPECT_EQ(getU16(buf), 0xBEEF);
}

TEST(LittleEndian, ReaderNeverReadsPastTheEnd)
{
    const std::string data("\x01\x02\x03", 3);
    LeReader r(data);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_EQ(r.u32(), 0u); // only one byte left
    // A short read fails the reader for good: later reads return 0 and remaining reports 0.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0); // stays failed
    EXPECT_EQ(r.remaining(), 0u);

    LeReader s(data);
    EXPECT_TRUE(s.skip(3));
    EXPECT_EQ(s.bytes(0), "");
    EXPECT_FALSE(s.skip(1));
    LeReader t(data);
    // Seeking past the three bytes fails the reader, as a short read does.
    t.seek(4);
    EXPECT_FALSE(t.ok());
}

TEST(Clock, FakeClockIsInstalledForAScopeOnly)
{
    FakeClock fake;
    fake.wall.year = 2031;
    {
        ScopedClock scope(fake);
        const uint64_t t0 = tickMs();
        // Under the fake clock sleepMs advances tickMs by exactly the requested amount and counts
        // the call, without waiting.
        sleepMs(6000);
        EXPECT_EQ(tickMs() - t0, 6000u);
        EXPECT_EQ(fake.sleeps, 1u);
        EXPECT_EQ(localNow().year, 2031);
    }
    // Leaving the scope reinstalls the real clock, whose readings are only range-checked.
    EXPECT_NE(&platform::clock(), &fake);
    const uint64_t a = tickMs();
    EXPECT_GE(tickMs(), a);
    const LocalDateTime now = localNow();
    EXPECT_GE(now.year, 2000);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.weekday >= 0 && now.weekday <= 6);
}

TEST(User, NamesAreNeverEmpty)
{
    EXPECT_FALSE(userName().empty());
    EXPECT_FALSE(computerName().empty());
}

TEST(Progress, NullHandleIsNoBarAndNoPump)
{
    progressRange(nullptr, 0, 100);
    progressPosition(nullptr, 5);
    progressPump(nullptr);
    VelProgress empty{};
    progressPump(&empty);
    SUCCEED();
}

#include <planfile/old_plan.h>

#include <platform/le.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The header lies at file offset 20 and is 54 bytes on disk: flags at 65,
// the first and last day at 66 and 70, the per-day bytes from 74.
TEST(OldPlanHeader, FieldsAtTheirFileOffsets)
{
    std::string b(74, '\0');
    auto put16 = [&b](size_t at, int16_t v) {
        std::string le;
        platform::putI16(le, v);
        b.replace(at, 2, le);
    };
    auto put32 = [&b](size_t at, int32_t v) {
        std::string le;
        platform::putI32(le, v);
        b.replace(at, 4, le);
    };
    put32(20, 54);
    for (int i = 0; i < 4; ++i) {
        put16(24 + 2 * i, static_cast<int16_t>(100 + i));
        put16(32 + 2 * i, static_cast<int16_t>(200 + i));
        put16(40 + 2 * i, static_cast<int16_t>(300 + i));
        put16(48 + 2 * i, static_cast<int16_t>(-1 - i));
        put16(56 + 2 * i, static_cast<int16_t>(10 + i));
    }
    b[64] = '\x7F';
    b[65] = '\x03';
    put32(66, 31);
    put32(70, 59);

    const auto h = planfile::decodeOldPlanHeader(b);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->restLength, 54);
    EXPECT_EQ(h->workFrom, (std::array<int16_t, 4>{100, 101, 102, 103}));
    EXPECT_EQ(h->workTo, (std::array<int16_t, 4>{200, 201, 202, 203}));
    EXPECT_EQ(h->breakFrom, (std::array<int16_t, 4>{300, 301, 302, 303}));
    EXPECT_EQ(h->breakTo, (std::array<int16_t, 4>{-1, -2, -3, -4}));
    EXPECT_EQ(h->windows, (std::array<int16_t, 4>{10, 11, 12, 13}));
    EXPECT_EQ(h->unused, 0x7F);
    EXPECT_TRUE(h->scheduleKind());
    EXPECT_TRUE(h->daysOffIncluded());
    EXPECT_EQ(h->firstDay, 31);
    EXPECT_EQ(h->lastDay, 59);

    // A file that ends inside the header has none.
    EXPECT_FALSE(planfile::decodeOldPlanHeader(b.substr(0, 73)));
}

} // namespace

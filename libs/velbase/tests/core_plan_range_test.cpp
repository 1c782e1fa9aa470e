/*
 * Tests for velbase::getPlanRange and velbase::alignPlanRange, run against plan files written into
 * a per-test temporary directory. The files come either from the planfile builders and encoder or
 * from bytesOf, which lays out a plan front byte by byte from a Front so single fields can be
 * bent. getPlanRange reports the plan's first and last midnights in minutes. alignPlanRange turns
 * a from..to day range into values read from the day table. The tests expect return code 1 for
 * missing or short files, 2 for a bad structure or a range past the last day, and 5 for a range
 * before the first day or running backwards.
 */
#include "velbase/minute_time.h"
#include "velbase/velbase_core.h"

#include <planfile/plan_build.h>
#include <planfile/plan_file.h>
#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// Appends v as four little-endian bytes, low byte first, so 0x01020304 becomes 04 03 02 01.
void putLong(std::string& out, int32_t v)
{
    // Shifting the unsigned copy keeps negative lengths well defined and gives their
    // two's-complement bytes.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// A plan front made by hand: E, the two length-prefixed sections, the day
// section (L3, F, table, one more Long) and `entries` 4-byte entries.
struct Front {
    // Length of the first length-prefixed section, filled with 0x11 bytes.
    int32_t l1 = 12;
    int32_t l2 = 20;
    // The minute of 2024-01-01 00:00, as ThirtyOneDaysFrom2024 checks against dateToMinutes.
    int32_t firstMidnight = 12623040;
    // One Long per plan day, so three days by default; HandMadeFront reads these back as
    // alignPlanRange's from values.
    std::vector<int32_t> table{100, 200, 300};
    // Read as the to value when the range ends on the last day; HandMadeFront expects 400 from it.
    int32_t after = 400;
    int entries = 2;
    int32_t entryOffsetAdjust = 0; // added to the true entry offset
    std::optional<int32_t> l3;     // default 8 + 4 × days
};

// Writes E, then the body, then the entries. E is 4 plus the body size, which is the file offset
// where the entries begin. With the defaults the body is 4+12+4+20+4+4+12+4 = 64 bytes, so E = 68.
std::string bytesOf(const Front& f)
{
    std::string body;
    putLong(body, f.l1);
    // A negative length writes its field but no filler, so the file goes on and the reader meets
    // the bad length itself.
    body.append(f.l1 > 0 ? f.l1 : 0, '\x11');
    putLong(body, f.l2);
    body.append(f.l2 > 0 ? f.l2 : 0, '\x22');
    // The default counts F, the table and the after Long: 4 + 4×3 + 4 = 20 with three days.
    putLong(body, f.l3.value_or(8 + 4 * static_cast<int32_t>(f.table.size())));
    putLong(body, f.firstMidnight);
    for (int32_t v : f.table)
        putLong(body, v);
    putLong(body, f.after);
    std::string out;
    // entryOffsetAdjust moves E away from where the entries really start, to make the day section
    // and the entry area overlap.
    putLong(out, static_cast<int32_t>(4 + body.size()) + f.entryOffsetAdjust);
    out += body;
    for (int i = 0; i < f.entries; ++i)
        putLong(out, 0x20000000 | (f.firstMidnight + i));
    return out;
}

// Fixture owning the temporary directory; every file a test writes lives in dir.
class PlanRange : public ::testing::Test {
protected:
    // Writes bytes under dir and returns the full path as a string for the C-style API.
    std::string write(const std::string& name, const std::string& bytes)
    {
        const auto p = dir / name;
        writeFile(p, bytes);
        return p.string();
    }
    std::string writePlan(const std::string& name, const planfile::PlanFile& plan)
    {
        return write(name, planfile::encodePlanFile(plan));
    }
    TempDir dir;
};

// alignPlanRange's return code together with the from and to it left behind.
struct Align {
    uint8_t rc;
    int32_t from, to;
};

// from and to are local copies passed by pointer, so alignPlanRange can overwrite them in place;
// they are meaningful only when rc is 0.
Align align(const std::string& path, int32_t from, int32_t to)
{
    const uint8_t rc = velbase::alignPlanRange(path.c_str(), &from, &to);
    return {rc, from, to};
}

// A one-day presence plan starting 2000-01-01, which is minute 0, so both range ends are 0.
TEST_F(PlanRange, OneDayPresencePlanOf139Bytes)
{
    auto plan = planfile::weekdayPresencePlan({2000, 1, 1}, {2000, 1, 1}, 360);
    plan.weekdayFlags[6] = 2; // Saturday a working day
    const auto built = planfile::buildPresencePlan(plan);
    ASSERT_TRUE(built.ok()) << built.message;
    const std::string bytes = planfile::encodePlanFile(built.file);
    ASSERT_EQ(bytes.size(), 139u);
    const std::string path = write("JEDEN.PLN", bytes);

    int32_t first = -7, last = -7;
    ASSERT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);

    // The day section ends right at the entry area: reading the Long after
    // the table is allowed.
    const Align a = align(path, 0, 0);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.from, 360);
    EXPECT_EQ(a.to, 0);
    // 1440 is the midnight after the only day, which lies past the plan and gives code 2.
    EXPECT_EQ(align(path, 0, 1440).rc, 2);
}

TEST_F(PlanRange, OneDaySchedulePlanOf157Bytes)
{
    planfile::SchedulePlan plan;
    plan.schedules[0] = planfile::DaySchedule::work(8, 0, 16, 0).withBreak(12, 0, 12, 30);
    plan.windows = {30, 120, 30, 60};
    plan.firstDay = 0;
    plan.daySchedules = {0};
    const auto built = planfile::buildSchedulePlan(plan);
    ASSERT_TRUE(built.ok()) << built.message;
    const std::string bytes = planfile::encodePlanFile(built.file);
    ASSERT_EQ(bytes.size(), 157u);
    const std::string path = write("ZMIANA.PLN", bytes);

    int32_t first = -7, last = -7;
    ASSERT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    const Align a = align(path, 0, 0);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.from, 450);
    EXPECT_EQ(a.to, 1140);
    EXPECT_EQ(align(path, 0, 1440).rc, 2);
    // -1440 is the day before the plan's first day, which gives code 5.
    EXPECT_EQ(align(path, -1440, 0).rc, 5);
}

TEST_F(PlanRange, ThirtyOneDaysFrom2024)
{
    const auto plan = planfile::weekdaySchedulePlan({2024, 1, 1}, {2024, 1, 31},
                                                    planfile::DaySchedule::work(8, 0, 16, 0));
    const auto built = planfile::buildSchedulePlan(plan);
    ASSERT_TRUE(built.ok()) << built.message;
    const planfile::PlanFile& file = built.file;
    ASSERT_EQ(file.days(), 31);
    const std::string path = writePlan("STYCZEN.PLN", file);

    // F is the midnight of 2024-01-01 in minutes, the plan's first day.
    constexpr int32_t F = 12623040;
    ASSERT_EQ(velbase::time::dateToMinutes(2024, 1, 1, 0, 0), F);
    int32_t first = 0, last = 0;
    ASSERT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), 0);
    EXPECT_EQ(first, F);
    // The last midnight is F + 30 × 1440 = 12666240.
    EXPECT_EQ(last, 12666240);

    // Expected from values are dayTable at the from day. Expected to values are dayTable at the
    // day after to, or planEnd when to is the last day; for example, F+5 days..F+10 days maps to
    // dayTable[5] and dayTable[11].
    const int32_t lastMidnight = F + 30 * 1440;
    struct Case {
        int32_t from, to;
        Align want;
    };
    const Case cases[] = {
        {F, F, {0, file.dayTable[0], file.dayTable[1]}},
        {F + 5 * 1440, F + 10 * 1440, {0, file.dayTable[5], file.dayTable[11]}},
        {F, lastMidnight, {0, file.dayTable[0], file.planEnd}},
        {lastMidnight, lastMidnight, {0, file.dayTable[30], file.planEnd}},
        {F, lastMidnight + 1440, {2, 0, 0}},  // past the plan's last day
        {F - 1440, F, {5, 0, 0}},             // before the plan's first day
        {F + 1440, F, {5, 0, 0}},             // last day before the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        const Align got = align(path, c.from, c.to);
        EXPECT_EQ(got.rc, c.want.rc);
        // On a failure code the contents of from and to are not checked.
        if (c.want.rc == 0) {
            EXPECT_EQ(got.from, c.want.from);
            EXPECT_EQ(got.to, c.want.to);
        }
    }
}

TEST_F(PlanRange, HandMadeFront)
{
    // Default Front: three days from F, so the last midnight is F + 2 days.
    const std::string path = write("RECZNY.PLN", bytesOf(Front{}));
    int32_t first = 0, last = 0;
    ASSERT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), 0);
    EXPECT_EQ(first, 12623040);
    EXPECT_EQ(last, 12623040 + 2 * 1440);
    // Day 1 through the last day: from is table[1] = 200 and to is the after Long, 400.
    const Align a = align(path, 12623040 + 1440, 12623040 + 2 * 1440);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.from, 200);
    EXPECT_EQ(a.to, 400);
}

TEST_F(PlanRange, Failures)
{
    const int32_t F = 12623040;
    const std::string good = bytesOf(Front{});
    Front negativeL1;
    negativeL1.l1 = -100;
    Front negativeL2;
    negativeL2.l2 = -1000;
    Front overlap;
    overlap.entryOffsetAdjust = -4; // entry area starts inside the day section
    // A first length far past the end of the file: the next read is short.
    std::string hugeL1 = good;
    // Overwrites the first length field, bytes 4–7, right after E.
    hugeL1.replace(4, 4, std::string("\xF0\xFF\xFF\x7F", 4));

    struct Case {
        const char* what;
        std::string bytes; // empty: no file at all
        uint8_t range;     // getPlanRange
        uint8_t aligned;   // alignPlanRange over the plan's own days
    };
    // Codes 1 stand for unreadable input. Overlapping sections give 2 from both calls.
    const Case cases[] = {
        {"missing", "", 1, 1},
        {"cut inside the first section", good.substr(0, 10), 1, 1},
        {"cut inside the length field", good.substr(0, 2), 1, 1},
        {"cut before the first midnight", good.substr(0, 4 + 4 + 12 + 4 + 20 + 4), 1, 1},
        {"length before the start", bytesOf(negativeL1), 1, 1},
        {"second length before the start", bytesOf(negativeL2), 1, 1},
        {"length past the end", hugeL1, 1, 1},
        {"day section overlaps entry area", bytesOf(overlap), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // BRAK.PLN is never written, so the missing case looks up a file that does not exist.
        // Every other case writes its own file named after its description.
        std::string path = (dir / "BRAK.PLN").string();
        if (!c.bytes.empty())
            path = write(std::string(c.what) + ".PLN", c.bytes);
        int32_t first = 0, last = 0;
        EXPECT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), c.range);
        // F..F+2 days spans exactly the three days of a default Front.
        EXPECT_EQ(align(path, F, F + 2 * 1440).rc, c.aligned);
    }
}

TEST_F(PlanRange, DaySectionWithoutDaysIsBadStructure)
{
    Front empty;
    // With no table, L3 is 8, covering F and the after Long only, so the plan has no day and
    // getPlanRange returns 2.
    empty.table.clear(); // L3 = 8: no plan day at all
    const std::string path = write("PUSTY.PLN", bytesOf(empty));
    int32_t first = 0, last = 0;
    EXPECT_EQ(velbase::getPlanRange(path.c_str(), &first, &last), 2);
}

TEST_F(PlanRange, RelativePathAgainstCurrentDirectory)
{
    writeFile(dir / "DANE" / "PLANY" / "BIURO.PLN", bytesOf(Front{}));
    // setDir sets the directory that relative plan paths are resolved against.
    ASSERT_EQ(velbase::setDir((dir / "DANE").string().c_str()), 0);
    int32_t first = 0, last = 0;
    EXPECT_EQ(velbase::getPlanRange("PLANY/BIURO.PLN", &first, &last), 0);
    EXPECT_EQ(first, 12623040);
    EXPECT_EQ(velbase::getPlanRange("plany/biuro.pln", &first, &last), 0); // names ignore case
    // Resets the directory so later tests do not resolve relative paths against this test's
    // temporary tree.
    ASSERT_EQ(velbase::setDir("/"), 0);
}

} // namespace

/*
 * Checks the day-record arithmetic against fixed inputs. completeDayFields derives the counted,
 * break, norm and overtime fields from raw day values and a plan's corrections. setDayDate and
 * toMinutesOfDay stamp the date and turn absolute minutes into minutes of the day, and averages
 * divides period sums. The byte forms of ReportRecord and SuspectRecord must round-trip. Records
 * are built with the fixture's record helper from field/value pairs and compared with sameRecord.
 */
#include <gtest/gtest.h>

#include <climits>

#include "fixtures.h"
#include "velrprt/report_record.h"

using namespace velrprt;
using velrprt_test::record;
using velrprt_test::sameRecord;

namespace {

// One table row, with the name printed on failure, the plan parameters handed to
// completeDayFields, the raw day and the record expected after completion.
struct CompletionCase {
    const char* name;
    // Going by the row names, the first value is a worked-time correction, the second the allowed
    // break and the third a norm correction.
    PlanParams plan;
    // Only the fields a row lists are set. In the attended row, first entry 475 and last exit 965
    // give a span of 965 - 475 = 490 in the expected record.
    ReportRecord raw;
    // Worked numbers from the rows: worked 500 with norm 480 gives norm-worked 480 and above-norm
    // 20. A break of 45 against an allowance of 30 gives an excess break of 15, and with private 5
    // a private excess of 20. A norm of 480 with correction -500 ends at 0, so all 300 worked
    // minutes are above the norm.
    ReportRecord expected;
};

// Raw day values in, the 28 completed fields out (date, modulo and writing
// belong to the callers).
const CompletionCase kCompletion[] = {
    {"attended 07:55-16:05",
     {0, 0, 0},
     record({{fFirstEntry, 475}, {fLastExit, 965}, {fWorked, 480}, {fNorm, 480},
             {fPlannedStart, 480}, {fPlannedEnd, 960}}),
     record({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480}, {fWorked, 480},
             {fCountedExcess, 480}, {fCountedMax, 480}, {fNorm, 480}, {fNormWorked, 480},
             {fPlannedStart, 480}, {fPlannedEnd, 960}})},
    {"absent day: lateness cleared, norm kept",
     {0, 0, 0},
     record({{fLateness, 480}, {fNorm, 480}, {fPlannedStart, 480}, {fPlannedEnd, 960}}),
     record({{fNorm, 480}, {fPlannedStart, 480}, {fPlannedEnd, 960}})},
    {"absent day with a correction of 15 keeps worked 15 and the lateness",
     {15, 0, 0},
     record({{fLateness, 480}, {fNorm, 480}}),
     record({{fCounted, 15}, {fWorked, 15}, {fCountedExcess, 15}, {fCountedMax, 15},
             {fLateness, 480}, {fNorm, 480}, {fNormWorked, 15}})},
    {"no area and no presence: all zero", {0, 0, 0}, ReportRecord{}, ReportRecord{}},
    {"allowed break 30, break taken 45",
     {0, 30, 0},
     record({{fWorked, 400}, {fPrivate, 5}, {fBreak, 45}, {fNorm, 480}}),
     record({{fCounted, 445}, {fWorked, 400}, {fCountedExcess, 430}, {fCountedMax, 400},
             {fPrivate, 5}, {fPrivateExcess, 20}, {fBreak, 45}, {fExcessBreak, 15},
             {fMaxBreak, 45}, {fMinBreak, 30}, {fNorm, 480}, {fNormWorked, 400},
             {fBreakAndPrivate, 50}})},
    {"break below the allowance",
     {0, 30, 0},
     record({{fWorked, 500}, {fBreak, 20}, {fNorm, 480}}),
     record({{fCounted, 520}, {fWorked, 500}, {fCountedExcess, 520}, {fCountedMax, 490},
             {fBreak, 20}, {fMaxBreak, 30}, {fMinBreak, 20}, {fNorm, 480}, {fNormWorked, 480},
             {fAboveNorm, 20}, {fBreakAndPrivate, 20}})},
    {"worked 0 and correction -10 clears the break fields and the lateness",
     {-10, 0, 0},
     record({{fLateness, 30}, {fPrivate, 5}, {fBreak, 20}, {fNorm, 480}}),
     record({{fNorm, 480}})},
    {"overtime without worked time keeps the lateness",
     {0, 0, 0},
     record({{fFirstEntry, 990}, {fLastExit, 1050}, {fLateness, 480}, {fOvertime, 60},
             {fOvertimeBusiness, 10}, {fNorm, 480}}),
     record({{fFirstEntry, 990}, {fLastExit, 1050}, {fSpan, 60}, {fLateness, 480},
             {fOvertimeNet, 50}, {fOvertime, 60}, {fOvertimeBusiness, 10}, {fNorm, 480}})},
    {"norm correction below the scheduled time clamps the norm at 0",
     {0, 0, -500},
     record({{fWorked, 300}, {fNorm, 480}}),
     record({{fCounted, 300}, {fWorked, 300}, {fCountedExcess, 300}, {fCountedMax, 300},
             {fAboveNorm, 300}})},
    {"exit missing: last exit before first entry gives no span",
     {0, 0, 0},
     record({{fFirstEntry, 500}, {fWorked, 460}, {fNorm, 480}}),
     record({{fFirstEntry, 500}, {fCounted, 460}, {fWorked, 460}, {fCountedExcess, 460},
             {fCountedMax, 460}, {fNorm, 480}, {fNormWorked, 460}})},
    {"an exit without a first entry gives no span",
     {0, 0, 0},
     record({{fLastExit, 12636965}, {fWorked, 480}, {fNorm, 480}}),
     record({{fLastExit, 12636965}, {fCounted, 480}, {fWorked, 480}, {fCountedExcess, 480},
             {fCountedMax, 480}, {fNorm, 480}, {fNormWorked, 480}})},
    {"edit flags and business exits pass through",
     {0, 0, 0},
     record({{fWorked, 480}, {fBusiness, 60}, {fEdits, 0x404}, {fNorm, 480}}),
     record({{fCounted, 480}, {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
             {fBusiness, 60}, {fNorm, 480}, {fNormWorked, 480}, {fEdits, 0x404}})},
    {"sums wrap as 32-bit values instead of overflowing",
     {1, 0, 0},
     record({{fWorked, INT32_MAX}, {fNorm, 480}}),
     record({{fNorm, 480}})},
};

TEST(CompleteDay, TableOfRawDays)
{
    // The rows are independent, and each is completed on its own copy so the constant table is
    // never touched.
    for (const auto& c : kCompletion) {
        ReportRecord day = c.raw;
        completeDayFields(day, c.plan);
        // The row name goes into the failure message, because one test covers every row.
        EXPECT_TRUE(sameRecord(day, c.expected)) << c.name;
    }
}

// The date comes from the minute passed to setDayDate (midnight of 5 March plus 450). Each time
// field is then reduced to minutes from its own midnight. That is why a last exit five minutes
// past the next midnight becomes 5, not 1445.
TEST(CompleteDay, DateAndMinutesOfDay)
{
    ReportRecord d = record({{fFirstEntry, velrprt_test::midnight(2024, 3, 5) + 475},
                             {fLastExit, velrprt_test::midnight(2024, 3, 6) + 5},
                             {fPlannedStart, velrprt_test::midnight(2024, 3, 5) + 480},
                             {fPlannedEnd, velrprt_test::midnight(2024, 3, 5) + 960}});
    setDayDate(d, velrprt_test::midnight(2024, 3, 5) + 450);
    toMinutesOfDay(d);
    EXPECT_TRUE(sameRecord(d, record({{fDay, 5}, {fMonth, 3}, {fYear, 2024}, {fFirstEntry, 475},
                                      {fLastExit, 5}, {fPlannedStart, 480}, {fPlannedEnd, 960}})));
}

// Sums of 1441, -7 and 1440 over 3 days give 480, -2 and 480. The -7 / 3 case rounds toward zero
// to -2, not down to -3.
TEST(Summary, AveragesOverCountedDaysTruncateTowardZero)
{
    ReportRecord sums = record({{fWorked, 1441}, {fLateness, -7}, {fNorm, 1440}});
    ReportRecord avg = averages(sums, 3);
    EXPECT_EQ(avg[fWorked], 480);
    EXPECT_EQ(avg[fLateness], -2);
    EXPECT_EQ(avg[fNorm], 480);
    // No counted day divides by 1.
    EXPECT_EQ(averages(sums, 0), sums);
}

TEST(Records, ByteLayouts)
{
    // Field i gets i * 0x01010101, so every one of its bytes equals i, except field 27, which is
    // -2 to check how a negative value is stored.
    ReportRecord r;
    for (int i = 0; i < kFieldCount; ++i)
        r[i] = i == 27 ? -2 : i * 0x01010101;
    const std::string b = r.bytes();
    // 28 fields of 4 bytes each give 112 bytes, with no header or padding.
    ASSERT_EQ(b.size(), 112u);
    EXPECT_EQ(b.substr(4, 4), std::string("\x01\x01\x01\x01", 4));
    // Field 27 sits at offset 27 * 4 = 108. The bytes of -2 show a little-endian two's-complement
    // layout.
    EXPECT_EQ(b.substr(108, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(ReportRecord::fromBytes(b), r);

    SuspectRecord s{4, MergedEvent{0x01020304, 0x0506, 2, 9}};
    // 12 bytes, all little-endian and unpadded: the 32-bit value 4, the 32-bit 0x01020304 as 04 03
    // 02 01, the 16-bit 0x0506 as 06 05, then the single bytes 2 and 9.
    EXPECT_EQ(s.bytes(), std::string("\x04\0\0\0\x04\x03\x02\x01\x06\x05\x02\x09", 12));
    EXPECT_EQ(SuspectRecord::fromBytes(s.bytes()), s);
}

} // namespace

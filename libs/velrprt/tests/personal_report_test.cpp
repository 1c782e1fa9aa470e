/*
 * Tests of personalReport for one card, kCard 7. It reads a plan file and the merged events, then
 * writes day records to .RPT, suspects to .SPC and, on success, two records to .SUM: the sums, and
 * the averages over the days that count. ReportRun writes the plan, fills PersonalReportArgs with
 * a fixed base and reader mask, and keeps the result and the opener's log. Table-driven cases
 * check one working day field by field. Further tests cover multi-day summaries, early-entry and
 * presence plans, plan file and run faults, failed writes, and progress updates under a fake
 * clock, including abort.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "planfile/plan_build.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/le.h"

using namespace velrprt;
using namespace velrprt_test;
using K = planfile::AreaKind;
namespace fs = std::filesystem;

namespace {

// 2024-01-10, a Wednesday.
const int32_t D = midnight(2024, 1, 10);
constexpr uint16_t kCard = 7;

// Absolute minute of day D at h:m. Day records hold such times as minutes from midnight, so in(7,
// 55) shows up as fFirstEntry 475.
int32_t at(int h, int m) { return D + h * 60 + m; }

struct ReportRun {
    testing_support::TempDir dir;
    fs::path plan = dir / "PLAN.PLN";
    fs::path base = dir / "R123";
    uint8_t result = 0xEE;
    OpenLog log;

    fs::path file(const char* ext) const { return fs::path(base.string() + ext); }
    std::vector<ReportRecord> days() const { return readRecords(file(".RPT")); }
    std::vector<SuspectRecord> suspects() const { return readSuspects(file(".SPC")); }
    // The summary file holds two records: first the sums, then the averages.
    std::vector<ReportRecord> summary() const { return readRecords(file(".SUM")); }

    uint8_t run(const PlanSpec& planDef, std::vector<MergedEvent> events, int32_t from, int32_t to,
                const VelProgress* progress = nullptr)
    {
        testing_support::writeFile(plan, planDef.bytes());
        // run writes the plan first; the opener it uses logs into log.
        return runFile(listOpener(std::move(events), &log), from, to, progress);
    }
    uint8_t runFile(const EventOpener& open, int32_t from, int32_t to,
                    const VelProgress* progress = nullptr)
    {
        PersonalReportArgs a;
        a.base = base.string();
        a.card = kCard;
        a.plan = plan.string();
        a.from = from;
        a.to = to;
        a.progress = progress;
        // The same two-slot reader mask the group tests use.
        uint8_t mask[kReaderMaskSize] = {};
        mask[0] = mask[1] = 1;
        a.mask = mask;
        result = personalReport(a, open);
        return result;
    }
};

// The record of 2024-01-10 with the given further fields.
ReportRecord dayRecord(std::initializer_list<std::pair<int, int32_t>> fields)
{
    // Starts from the date of D; each given field then overrides or adds a value.
    ReportRecord r = record({{fDay, 10}, {fMonth, 1}, {fYear, 2024}});
    for (auto [i, v] : fields)
        r[i] = v;
    return r;
}

struct DayCase {
    const char* name;
    PlanSpec plan;
    std::vector<MergedEvent> events;
    ReportRecord expected;
    std::vector<SuspectRecord> suspects;
};

PlanSpec breakPlan()
{
    PlanSpec p;
    // Work 08:00 to 16:00 with a break from 12:00 to 12:30.
    p.area(D, K::PrivateStay, true).area(at(8, 0), K::Work).area(at(12, 0), K::Break);
    p.area(at(12, 30), K::Work).area(at(16, 0), K::PrivateStay).area(D + 1440, K::NotAccounted, true);
    return p;
}

PlanSpec overtimePlan()
{
    PlanSpec p;
    // Work 08:00 to 16:00, overtime until 18:00, then a private stay.
    p.area(D, K::PrivateStay, true).area(at(8, 0), K::Work).area(at(16, 0), K::Overtime);
    p.area(at(18, 0), K::PrivateStay).area(D + 1440, K::NotAccounted, true);
    return p;
}

std::vector<DayCase> dayCases()
{
    const auto in = [](int h, int m) { return event(at(h, m), kEntry, kCard); };
    const auto out = [](int h, int m) { return event(at(h, m), kExit, kCard); };
    const auto bus = [](int h, int m) { return event(at(h, m), kBusinessExit, kCard); };
    // The plan-only day: norm 480, planned start 480 and planned end 960 in minutes from midnight.
    // Each case adds its own fields to this.
    const ReportRecord planned = dayRecord({{fNorm, 480}, {fPlannedStart, 480}, {fPlannedEnd, 960}});
    auto with = [&](std::initializer_list<std::pair<int, int32_t>> fields) {
        ReportRecord r = planned;
        for (auto [i, v] : fields)
            r[i] = v;
        return r;
    };
    std::vector<DayCase> cases;
    // Span 475 to 965 is 490 minutes, but only the 480 of the work area are counted and worked.
    cases.push_back({"entry 07:55, exit 16:05", workDayPlan(D), {in(7, 55), out(16, 5)},
                     with({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fNormWorked, 480}}),
                     {}});
    // Worked 960 - 490 = 470, and the 10 minutes after 08:00 are lateness.
    cases.push_back({"entry 08:10 is 10 minutes late", workDayPlan(D), {in(8, 10), out(16, 5)},
                     with({{fFirstEntry, 490}, {fLastExit, 965}, {fSpan, 475}, {fCounted, 470},
                           {fWorked, 470}, {fCountedExcess, 470}, {fCountedMax, 470},
                           {fLateness, 10}, {fNormWorked, 470}}),
                     {}});
    cases.push_back({"no event: lateness cleared, norm 480", workDayPlan(D), {}, planned, {}});
    // Out from 12:00 to 12:30 takes the whole break: worked 480 - 30 = 450, and the 30 minutes
    // also show as private excess and in break-and-private.
    cases.push_back({"break 12:00-12:30 taken whole", breakPlan(),
                     {in(7, 55), out(12, 0), in(12, 30), out(16, 5)},
                     with({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480},
                           {fWorked, 450}, {fCountedExcess, 450}, {fCountedMax, 450},
                           {fPrivateExcess, 30}, {fBreak, 30}, {fExcessBreak, 30},
                           {fMaxBreak, 30}, {fNormWorked, 450}, {fBreakAndPrivate, 30}}),
                     {}});
    // A trip from 10:00 to 11:00 keeps worked at 480 and books 60 minutes as business.
    cases.push_back({"business exit 10:00-11:00 counts as worked", workDayPlan(D),
                     {in(7, 55), bus(10, 0), in(11, 0), out(16, 5)},
                     with({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fBusiness, 60}, {fNormWorked, 480}}),
                     {}});
    // Time out on business counts from the business exit, also when the
    // trip crosses into the next area.
    cases.push_back({"business exit 11:50-12:10 across the break", breakPlan(),
                     {in(7, 55), bus(11, 50), in(12, 10), out(16, 5)},
                     with({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fBusiness, 20}, {fNormWorked, 480}}),
                     {}});
    // An exit at 16:00 sharp falls in the area starting at 16:00, so last exit is 960 and span is
    // 960 - 475 = 485.
    cases.push_back({"exit at 16:00 belongs to the private stay from 16:00", workDayPlan(D),
                     {in(7, 55), out(16, 0)},
                     with({{fFirstEntry, 475}, {fLastExit, 960}, {fSpan, 485}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fNormWorked, 480}}),
                     {}});
    // With an unaccounted area from 16:00 the exit is refused, so no last exit or span is booked
    // and the card stays present until the day end.
    cases.push_back({"exit at 16:00 in an unaccounted area: code 7, still present: code 4",
                     workDayPlan(D, K::NotAccounted), {in(7, 55), out(16, 0)},
                     with({{fFirstEntry, 475}, {fCounted, 480}, {fWorked, 480},
                           {fCountedExcess, 480}, {fCountedMax, 480}, {fNormWorked, 480}}),
                     {{kEventInUnaccounted, out(16, 0)}, {kNoExit, in(7, 55)}}});
    // Worked is still the full 480, but no last exit or span is booked.
    cases.push_back({"still present at the day's end: code 4 with the last entry", workDayPlan(D),
                     {in(7, 55)},
                     with({{fFirstEntry, 475}, {fCounted, 480}, {fWorked, 480},
                           {fCountedExcess, 480}, {fCountedMax, 480}, {fNormWorked, 480}}),
                     {{kNoExit, in(7, 55)}}});
    // The hour from 15:00 to 16:00 counts as business; last exit is 900 and span is 900 - 475 =
    // 425.
    cases.push_back({"out on business at the day's end: code 5 with the business exit",
                     workDayPlan(D), {in(7, 55), bus(15, 0)},
                     with({{fFirstEntry, 475}, {fLastExit, 900}, {fSpan, 425}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fBusiness, 60}, {fNormWorked, 480}}),
                     {{kNoReturn, bus(15, 0)}}});
    // The second entry and the second exit are suspects. The span runs from 475 to the later exit
    // at 970, giving 495.
    cases.push_back({"two entries: code 1; two exits: code 2", workDayPlan(D),
                     {in(7, 55), in(8, 30), out(16, 5), out(16, 10)},
                     with({{fFirstEntry, 475}, {fLastExit, 970}, {fSpan, 495}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fNormWorked, 480}}),
                     {{kRepeatedEntry, in(8, 30)}, {kRepeatedExit, out(16, 10)}}});
    // The first entry counts only when made while absent: after a stray exit
    // the day has none, and so no span.
    cases.push_back({"exit before any entry: code 3", workDayPlan(D), {out(7, 0), in(7, 55), out(16, 5)},
                     with({{fLastExit, 965}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fNormWorked, 480}}),
                     {{kNoEntry, out(7, 0)}}});
    cases.push_back({"an entry in an unaccounted area: code 7, state unchanged",
                     workDayPlan(D, K::NotAccounted), {in(16, 30)}, planned,
                     {{kEventInUnaccounted, in(16, 30)}}});
    // Present only from 16:30 to 17:30 in overtime: lateness is the whole 480 of work and 60
    // minutes are overtime. The suspect carries a made-up event at minute D, since no event caused
    // it.
    cases.push_back({"overtime without worked time: code 6 with the day's reference minute",
                     overtimePlan(), {in(16, 30), out(17, 30)},
                     with({{fFirstEntry, 990}, {fLastExit, 1050}, {fSpan, 60}, {fLateness, 480},
                           {fOvertimeNet, 60}, {fOvertime, 60}}),
                     {{kOvertimeWithoutWork, MergedEvent{D, kCard, 0, 0}}}});
    // Reader 0 marks a manual event. The entry at 07:55 lies in the private stay and sets 1 << 1,
    // the same bit a manual exit in a private stay sets below; the deleted event at 09:00 in work
    // sets 1 << 10.
    cases.push_back({"manual entry sets bit 2, a deleted event in work bit 10", workDayPlan(D),
                     {event(at(7, 55), kEntry, kCard, 0), event(at(9, 0), kDeleted, kCard, 1),
                      out(16, 5)},
                     with({{fFirstEntry, 475}, {fLastExit, 965}, {fSpan, 490}, {fCounted, 480},
                           {fWorked, 480}, {fCountedExcess, 480}, {fCountedMax, 480},
                           {fNormWorked, 480}, {fEdits, (1 << 1) | (1 << 10)}}),
                     {}});
    cases.push_back({"events of other cards are ignored", workDayPlan(D),
                     {event(at(7, 55), kEntry, 8), event(at(9, 0), kExit, 8)}, planned, {}});
    return cases;
}

TEST(PersonalReport, OneWorkingDayFieldByField)
{
    for (const auto& c : dayCases()) {
        ReportRun r;
        ASSERT_EQ(r.run(c.plan, c.events, D, D + 1440), kOk) << c.name;
        const auto days = r.days();
        ASSERT_EQ(days.size(), 1u) << c.name;
        EXPECT_TRUE(sameRecord(days[0], c.expected)) << c.name;
        EXPECT_EQ(r.suspects(), c.suspects) << c.name;
        // One day: the sums are the day; it counts when it has a norm or a span.
        const auto sum = r.summary();
        ASSERT_EQ(sum.size(), 2u) << c.name;
        EXPECT_TRUE(sameRecord(sum[0], c.expected)) << c.name;
        EXPECT_TRUE(sameRecord(sum[1], c.expected)) << c.name;
        // The opener is asked to start at the period start D.
        EXPECT_EQ(r.log.from, D) << c.name;
    }
}

TEST(PersonalReport, ManualEntryBitFollowsTheAreaKind)
{
    // Card 7's first entry is manual (reader 0) and falls in the work area.
    ReportRun r;
    ASSERT_EQ(r.run(workDayPlan(D), {event(at(8, 5), kEntry, kCard, 0), event(at(16, 5), kExit, kCard, 0)},
                    D, D + 1440),
              kOk);
    // Bit 2 for the work area, bit 1 for the private stay from 16:00.
    EXPECT_EQ(r.days().at(0)[fEdits], (1 << 2) | (1 << 1));
}

TEST(PersonalReport, SummaryOverSeveralDays)
{
    // Three working days and a day without any area: sums over all four,
    // averages over the three that count.
    PlanSpec p;
    for (int d = 0; d < 3; ++d) {
        const int32_t m = D + d * 1440;
        p.area(m, K::PrivateStay, true).area(m + 480, K::Work).area(m + 960, K::PrivateStay);
    }
    // Day 13 has only its day start and the closing one, so it has neither a norm nor a span and
    // does not count toward the averages.
    p.area(D + 3 * 1440, K::NotAccounted, true).area(D + 4 * 1440, K::NotAccounted, true);
    // Spans of 480, 482 and 480 minutes.
    std::vector<MergedEvent> ev;
    for (int d = 0; d < 3; ++d) {
        // Day 11's entry is one minute early and its exit one minute late, giving a span of 482.
        const int32_t early = d == 1 ? 1 : 0;
        ev.push_back(event(D + d * 1440 + 480 - early, kEntry, kCard));
        ev.push_back(event(D + d * 1440 + 960 + early, kExit, kCard));
    }
    ReportRun r;
    ASSERT_EQ(r.run(p, ev, D, D + 4 * 1440), kOk);
    const auto days = r.days();
    ASSERT_EQ(days.size(), 4u);
    // Day 13's record carries only its date.
    EXPECT_EQ(days[3], dayRecord({{fDay, 13}}));
    const auto sum = r.summary();
    ASSERT_EQ(sum.size(), 2u);
    EXPECT_EQ(sum[0][fWorked], 1440);
    EXPECT_EQ(sum[0][fSpan], 480 + 482 + 480);
    // Averages divide by the three counted days with integer division: 1442 / 3 = 480, and for the
    // dates 46 / 3 = 15 and 4 * 2024 / 3 = 2698.
    EXPECT_EQ(sum[1][fSpan], 1442 / 3);
    EXPECT_EQ(sum[0][fDay], 10 + 11 + 12 + 13);
    EXPECT_EQ(sum[1][fDay], 46 / 3);
    EXPECT_EQ(sum[1][fYear], 4 * 2024 / 3);
}

TEST(PersonalReport, NoEventFilesGivesAbsentDays)
{
    PlanSpec p;
    for (int d = 0; d < 2; ++d) {
        const int32_t m = D + d * 1440;
        p.area(m, K::PrivateStay, true).area(m + 480, K::Work).area(m + 960, K::PrivateStay);
    }
    p.area(D + 2 * 1440, K::NotAccounted, true);
    ReportRun r;
    ASSERT_EQ(r.run(p, {}, D, D + 2 * 1440), kOk);
    const auto days = r.days();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_TRUE(sameRecord(days[0], dayRecord({{fNorm, 480}, {fPlannedStart, 480}, {fPlannedEnd, 960}})));
    EXPECT_TRUE(sameRecord(days[1], dayRecord({{fDay, 11}, {fNorm, 480}, {fPlannedStart, 480},
                                               {fPlannedEnd, 960}})));
    // The average norm over the two counted days is 480.
    EXPECT_EQ(r.summary().at(1)[fNorm], 480);
}

TEST(PersonalReport, ReferenceMinuteOfAnEarlyEntryDay)
{
    // A day opened at 23:30 the evening before by an earlier-entry window is
    // dated by its work start (bit 30).
    PlanSpec p;
    // The day starts at 23:30 the evening before; the last argument marks the work area as an
    // early-entry one.
    p.area(D - 30, K::PrivateStay, true).area(D + 480, K::Work, false, true);
    p.area(D + 960, K::NotAccounted).area(D + 1440, K::NotAccounted, true);
    ReportRun r;
    // The period starts at that 23:30 day start.
    ASSERT_EQ(r.run(p, {}, D - 30, D + 1440), kOk);
    EXPECT_EQ(r.days().at(0)[fDay], 10);
}

TEST(PersonalReport, EndZeroFromTheAlignmentGivesFive)
{
    ReportRun r;
    // A period end of 0 lies before the start. The .RPT and .SPC files are already created, empty,
    // but no .SUM is written.
    EXPECT_EQ(r.run(workDayPlan(D), {event(at(8, 0), kEntry, kCard)}, D, 0), kRange);
    EXPECT_TRUE(fs::exists(r.file(".RPT")));
    EXPECT_EQ(fs::file_size(r.file(".RPT")), 0u);
    EXPECT_EQ(fs::file_size(r.file(".SPC")), 0u);
    EXPECT_FALSE(fs::exists(r.file(".SUM")));
}

TEST(PersonalReport, PlanRunningOutKeepsTheDaysAndTheSummary)
{
    // The period reaches a day the plan does not have.
    ReportRun r;
    // workDayPlan has one day but the period has two: the first day is written and summarized,
    // then the run returns kRange.
    EXPECT_EQ(r.run(workDayPlan(D), {}, D, D + 2 * 1440), kRange);
    EXPECT_EQ(r.days().size(), 1u);
    EXPECT_EQ(r.summary().size(), 2u);
}

// A presence plan's day table ends with the last day's midnight, which lies
// before that day's entry: that day is never reported, and a period of only
// that day is out of range. Stored plans depend on this; keep it.
TEST(PersonalReport, PresencePlanLastDayIsNeverReported)
{
    planfile::PresencePlan plan =
        planfile::weekdayPresencePlan({2024, 1, 8}, {2024, 1, 10}, 360, 480);
    // Three day starts, with planEnd at midnight of the 10th, before the third day's entry.
    auto built = planfile::buildPresencePlan(plan);
    ASSERT_TRUE(built.ok()) << built.message;
    const auto& f = built.file;
    ASSERT_EQ(f.dayTable.size(), 3u);
    EXPECT_EQ(f.planEnd, midnight(2024, 1, 10));
    EXPECT_LT(f.planEnd, f.dayTable[2]);

    ReportRun whole;
    testing_support::writeFile(whole.plan, planfile::encodePlanFile(f));
    // The period from the first day start to planEnd reports only the 8th and the 9th.
    ASSERT_EQ(whole.runFile(listOpener({}), f.dayTable[0], f.planEnd), kOk);
    const auto days = whole.days();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0][fDay], 8);
    EXPECT_EQ(days[1][fDay], 9);

    ReportRun last;
    testing_support::writeFile(last.plan, planfile::encodePlanFile(f));
    // A period starting at the last day start, after planEnd, gives kRange with an empty .RPT and
    // no .SUM.
    EXPECT_EQ(last.runFile(listOpener({}), f.dayTable[2], f.planEnd), kRange);
    EXPECT_EQ(fs::file_size(last.file(".RPT")), 0u);
    EXPECT_FALSE(fs::exists(last.file(".SUM")));
}

TEST(PersonalReport, PlanFileFaults)
{
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        uint8_t result;
    };
    const std::string good = workDayPlan(D).bytes();
    std::string offsetAtEnd = good;
    // The leading 32-bit value is the entry offset; setting it to the file size leaves no entries
    // at all.
    platform::setI32(offsetAtEnd.data(), static_cast<int32_t>(good.size()));
    std::string ragged = good + "xy";
    // An offset before the file whose entry area is still a whole number of entries.
    std::string negativeOffset = good;
    // Using -(4 - size % 4) keeps size - offset a multiple of 4; a size of 70, for example, gives
    // an offset of -2 and 72 bytes.
    platform::setI32(negativeOffset.data(), -static_cast<int32_t>(4 - good.size() % 4));
    const Case cases[] = {
        {"missing plan", "", kFileError},
        {"short header", good.substr(0, 6), kFileError},
        {"empty entry area", offsetAtEnd, kBadSize},
        {"entry area no multiple of 4", ragged, kBadSize},
        {"entry offset before the file", negativeOffset, kFileError},
    };
    for (const auto& c : cases) {
        ReportRun r;
        if (!c.bytes.empty())
            testing_support::writeFile(r.plan, c.bytes);
        EXPECT_EQ(r.runFile(listOpener({}, &r.log), D, D + 1440), c.result) << c.name;
        EXPECT_FALSE(fs::exists(r.file(".RPT"))) << c.name;
        // Each plan fault stops the run before the opener is called and before any .RPT exists.
        EXPECT_EQ(r.log.calls, 0) << c.name;
    }
}

TEST(PersonalReport, RunFaults)
{
    PlanSpec badKind = workDayPlan(D);
    // The second area gets kind value 5, which the run rejects with kBadState.
    badKind.entries[1].area = static_cast<K>(5);
    struct Case {
        const char* name;
        PlanSpec plan;
        EventOpener open;
        uint8_t result;
        size_t days;
    };
    // One entry on day one at 08:00 and one an hour into day two.
    const std::vector<MergedEvent> day = {event(at(8, 0), kEntry, kCard),
                                          event(D + 1440 + 60, kEntry, kCard)};
    PlanSpec twoDays;
    for (int d = 0; d < 2; ++d)
        twoDays.area(D + d * 1440, K::PrivateStay, true).area(D + d * 1440 + 480, K::Work);
    twoDays.area(D + 2 * 1440, K::NotAccounted, true);
    // The last column is the number of day records written before the failure.
    const Case cases[] = {
        {"area kind 5", badKind, listOpener(day), kBadState, 0},
        {"unknown event type in a work area", workDayPlan(D),
         listOpener({event(at(8, 0), 7, kCard)}), kBadEventType, 0},
        {"events back in time after the first day", twoDays, listOpener(day, nullptr, 0, 1, kOutOfOrder),
         kOutOfOrder, 0},
        {"a read error of the store on the second day", twoDays,
         listOpener({event(at(8, 0), kEntry, kCard), event(D + 1440 + 600, kExit, kCard)}, nullptr,
                    0, 2, kFileError),
         kFileError, 1},
        {"merge cannot start: damaged store", workDayPlan(D), listOpener({}, nullptr, kBadSize),
         kBadSize, 0},
    };
    for (const auto& c : cases) {
        ReportRun r;
        testing_support::writeFile(r.plan, c.plan.bytes());
        EXPECT_EQ(r.runFile(c.open, D, D + 2 * 1440), c.result) << c.name;
        // .SPC always exists and .SUM never does; the read error on day two still leaves day one's
        // record.
        EXPECT_EQ(r.days().size(), c.days) << c.name;
        EXPECT_TRUE(fs::exists(r.file(".SPC"))) << c.name;
        EXPECT_FALSE(fs::exists(r.file(".SUM"))) << c.name;
    }
}

TEST(PersonalReport, OutputThatCannotBeCreatedGivesOne)
{
    ReportRun r;
    testing_support::writeFile(r.plan, workDayPlan(D).bytes());
    // The base lies in a directory that does not exist, so the output cannot be created.
    r.base = r.dir / "missing" / "R1";
    EXPECT_EQ(r.runFile(listOpener({}), D, D + 1440), kFileError);
}

TEST(PersonalReport, FailedWriteGivesOneAndNoSummary)
{
    ReportRun r;
    testing_support::writeFile(r.plan, workDayPlan(D).bytes());
    // Any write of exactly one report record's size comes up one byte short; other writes go
    // through whole.
    platform::setWriteHook([](int, const void*, size_t n) -> ssize_t {
        return n == kReportRecordSize ? static_cast<ssize_t>(n - 1) : static_cast<ssize_t>(n);
    });
    const uint8_t result = r.runFile(listOpener({}), D, D + 1440);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(result, kFileError);
    EXPECT_FALSE(fs::exists(r.file(".SUM")));
}

// A progress handle that records what the engine shows and can press the
// cancel button on its n-th pump.
struct FakeBar {
    std::vector<int32_t> positions;
    // Both stay -1 until the range callback sets them.
    int32_t lo = -1, hi = -1;
    int pumps = 0;
    // The pump count starts at 1 after its increment, so -1 never matches and no abort is
    // requested.
    int abortOnPump = -1;
    // Callbacks in order: range, position and pump, each given this bar as its context.
    VelProgress handle{this,
                       [](void* c, int32_t a, int32_t b) {
                           static_cast<FakeBar*>(c)->lo = a;
                           static_cast<FakeBar*>(c)->hi = b;
                       },
                       [](void* c, int32_t p) { static_cast<FakeBar*>(c)->positions.push_back(p); },
                       [](void* c) {
                           auto* bar = static_cast<FakeBar*>(c);
                           if (++bar->pumps == bar->abortOnPump)
                               requestAbort();
                       }};
};

PlanSpec daysPlan(int n)
{
    PlanSpec p;
    // Each day has a private stay from midnight and work from 08:00 up to the next day start.
    for (int d = 0; d < n; ++d)
        p.area(D + d * 1440, K::PrivateStay, true).area(D + d * 1440 + 480, K::Work);
    p.area(D + n * 1440, K::NotAccounted, true);
    return p;
}

std::vector<MergedEvent> dailyEvents(int n)
{
    std::vector<MergedEvent> ev;
    for (int d = 0; d < n; ++d) {
        // An entry at 07:50 and an exit at 16:10 on each day.
        ev.push_back(event(D + d * 1440 + 470, kEntry, kCard));
        ev.push_back(event(D + d * 1440 + 970, kExit, kCard));
    }
    return ev;
}

TEST(PersonalReport, ProgressIsClampedAndEndsAtHundred)
{
    platform::FakeClock clock;
    clock.tickStep = 100;  // every look at the clock finds an update due
    platform::ScopedClock scoped(clock);
    FakeBar bar;
    ReportRun r;
    ASSERT_EQ(r.run(daysPlan(4), dailyEvents(4), D, D + 4 * 1440, &bar.handle), kOk);
    EXPECT_EQ(bar.lo, 0);
    EXPECT_EQ(bar.hi, 100);
    ASSERT_GE(bar.positions.size(), 4u);
    EXPECT_EQ(bar.positions.front(), 0);
    EXPECT_EQ(bar.positions.back(), 100);
    // Positions never go back and never exceed 100.
    for (size_t i = 1; i < bar.positions.size(); ++i) {
        EXPECT_LE(bar.positions[i - 1], bar.positions[i]);
        EXPECT_LE(bar.positions[i], 100);
    }
}

TEST(PersonalReport, NoUpdateBefore100Milliseconds)
{
    platform::FakeClock clock;  // time stands still
    platform::ScopedClock scoped(clock);
    FakeBar bar;
    ReportRun r;
    ASSERT_EQ(r.run(daysPlan(4), dailyEvents(4), D, D + 4 * 1440, &bar.handle), kOk);
    // Only the start and the end.
    EXPECT_EQ(bar.positions, (std::vector<int32_t>{0, 100}));
    // Only two pumps happen, one at the start and one at the end.
    EXPECT_EQ(bar.pumps, 2);
}

TEST(PersonalReport, AbortStopsAtTheNextUpdateWithoutSummary)
{
    platform::FakeClock clock;
    clock.tickStep = 100;
    platform::ScopedClock scoped(clock);
    FakeBar bar;
    bar.abortOnPump = 4;  // the start's pump, then the updates of the events
    ReportRun r;
    // An abort left over from an earlier run does not count.
    requestAbort();
    EXPECT_EQ(r.run(daysPlan(4), dailyEvents(4), D, D + 4 * 1440, &bar.handle), kAborted);
    // Fewer than all four days are written and no .SUM exists, yet the bar is still moved to 100.
    EXPECT_LT(r.days().size(), 4u);
    EXPECT_FALSE(fs::exists(r.file(".SUM")));
    EXPECT_EQ(bar.positions.back(), 100);
}

} // namespace

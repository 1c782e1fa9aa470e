/*
 * Tests of PlanList's group report. A byte table maps each card to a plan index, and addPlan loads
 * numbered plan files into that table's slots. report then reads one merged event stream and
 * writes one .RPT record per reported card, in ascending card order, plus one shared .SPC suspect
 * file. GroupRun holds the temp directory, the table, the list and the plan file counter. Every
 * test fills the table before create, which hands table.data() to PlanList. The tests cover plan
 * limits and failed adds, day ends, suspect order, write failures, progress, abort, and a
 * randomized check that each group record equals the sum of the same card's personal day records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "fixtures.h"
#include "platform/clock.h"
#include "platform/file.h"

using namespace velrprt;
using namespace velrprt_test;
using K = planfile::AreaKind;
namespace fs = std::filesystem;

namespace {

// 2024-01-10, a Wednesday.
const int32_t D = midnight(2024, 1, 10);

// Absolute minute of day `day` after D at h:m; for example, at(1, 8, 0) is D + 1440 + 480.
int32_t at(int day, int h, int m) { return D + day * 1440 + h * 60 + m; }

// `days` working days 08:00-16:00 between private stays from the 10th on.
PlanSpec workDays(int days)
{
    PlanSpec p;
    // Each day has a day-start private stay at midnight, work from 08:00 (minute 480) and private
    // again from 16:00 (minute 960), so each day's norm is 480.
    for (int d = 0; d < days; ++d)
        p.area(at(d, 0, 0), K::PrivateStay, true).area(at(d, 8, 0), K::Work).area(at(d, 16, 0), K::PrivateStay);
    // A closing day start at the midnight after the last day ends that day; workDays(1) thus has
    // areas at D, D+480, D+960 and D+1440.
    p.area(at(days, 0, 0), K::NotAccounted, true);
    return p;
}

// Per-test fixture. The temp directory holds every file, and base has no extension, so report
// writes G42.RPT and G42.SPC beside the plan files.
struct GroupRun {
    testing_support::TempDir dir;
    fs::path base = dir / "G42";
    // Indexed by card number. A value is the plan index the card is booked on, and zero means the
    // card gets no record, as the tests use it.
    std::array<uint8_t, kCardPlanTableSize> table{};
    std::unique_ptr<PlanList> list;
    // Counter for plan file names, so each add writes a fresh P1.PLN, P2.PLN and so on, even for
    // the same spec.
    int plans = 0;

    void create() { list = std::make_unique<PlanList>(table.data()); }
    uint8_t add(const PlanSpec& planDef, int32_t from, int32_t to)
    {
        const fs::path p = dir / ("P" + std::to_string(++plans) + ".PLN");
        testing_support::writeFile(p, planDef.bytes());
        // Returns addPlan's status unchanged; only a kOk add moves nextIndex on, as
        // FailedAddPlanKeepsItsIndex checks.
        return list->addPlan(p.string(), from, to);
    }
    uint8_t report(std::vector<MergedEvent> events, OpenLog* log = nullptr)
    {
        uint8_t mask[kReaderMaskSize] = {};
        // Only the first two reader slots are enabled, the same mask the personal report tests
        // use.
        mask[0] = mask[1] = 1;
        // No progress handle. The opener serves the given events and, when a log is passed,
        // records how often it was called and from which minute.
        return list->report(base.string(), mask, nullptr, listOpener(std::move(events), log));
    }
    fs::path file(const char* ext) const { return fs::path(base.string() + ext); }
    std::vector<ReportRecord> records() const { return readRecords(file(".RPT")); }
    std::vector<SuspectRecord> suspects() const { return readSuspects(file(".SPC")); }
};

std::vector<MergedEvent> attend(uint16_t card, int day, int inH, int inM, int outH, int outM)
{
    // An entry and an exit of one card on one day, already in minute order.
    return {event(at(day, inH, inM), kEntry, card), event(at(day, outH, outM), kExit, card)};
}

std::vector<MergedEvent> merged(std::initializer_list<std::vector<MergedEvent>> parts)
{
    std::vector<MergedEvent> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    // The sort is by minute only and stable, so events of one minute keep the order in which their
    // parts were listed.
    std::stable_sort(all.begin(), all.end(),
                     [](const MergedEvent& a, const MergedEvent& b) { return a.minute < b.minute; });
    return all;
}

TEST(GroupReport, EmptyTableEndsAtTheFirstEventWithAnEmptyReport)
{
    // With an all-zero table no card is reported, yet the opener is still called once, and both
    // output files are created empty.
    GroupRun g;
    g.create();
    OpenLog log;
    EXPECT_EQ(g.report(attend(3, 0, 8, 0, 16, 0), &log), kOk);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.from, kEndOfTime);  // no plan lowered the earliest start
    ASSERT_TRUE(fs::exists(g.file(".RPT")));
    EXPECT_EQ(fs::file_size(g.file(".RPT")), 0u);
    EXPECT_EQ(fs::file_size(g.file(".SPC")), 0u);
}

TEST(GroupReport, AtMost255Plans)
{
    GroupRun g;
    g.table[1] = 1;
    g.create();
    const fs::path p = g.dir / "ONE.PLN";
    testing_support::writeFile(p, workDays(1).bytes());
    // The same file can fill every index up to kMaxPlans; the next add is refused and nextIndex
    // stays one past the last accepted index.
    for (int i = 1; i <= kMaxPlans; ++i)
        ASSERT_EQ(g.list->addPlan(p.string(), D, D + 1440), kOk) << i;
    EXPECT_EQ(g.list->addPlan(p.string(), D, D + 1440), kTooManyPlans);
    EXPECT_EQ(g.list->nextIndex(), 256);
}

TEST(GroupReport, FailedAddPlanKeepsItsIndex)
{
    GroupRun g;
    g.table[3] = 1;
    g.create();
    // A missing plan file gives kFileError and uses up no index.
    EXPECT_EQ(g.list->addPlan((g.dir / "NONE.PLN").string(), D, D + 1440), kFileError);
    EXPECT_EQ(g.list->nextIndex(), 1);
    // A plan that does not reach into the period fails with 5, also unused.
    EXPECT_EQ(g.add(workDays(1), D + 1440, D + 2 * 1440), kRange);
    EXPECT_EQ(g.list->nextIndex(), 1);
    // One extra byte leaves the entry area short of a whole entry, so the add fails with kBadSize.
    std::string ragged = workDays(1).bytes() + "x";
    testing_support::writeFile(g.dir / "BAD.PLN", ragged);
    EXPECT_EQ(g.list->addPlan((g.dir / "BAD.PLN").string(), D, D + 1440), kBadSize);
    EXPECT_EQ(g.list->nextIndex(), 1);

    // The first successful add gets index 1, matching table[3].
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    EXPECT_EQ(g.list->nextIndex(), 2);
    ASSERT_EQ(g.report(attend(3, 0, 8, 0, 16, 0)), kOk);
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 1u);
    // In a group record fDay holds the card number and fMonth the plan index.
    EXPECT_EQ(recs[0][fDay], 3);
    EXPECT_EQ(recs[0][fMonth], 1);
    EXPECT_EQ(recs[0][fWorked], 480);
}

TEST(GroupReport, TwoCardsOnOnePlanAreIndependent)
{
    GroupRun g;
    g.table[3] = g.table[4] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    // Card 3 comes at 07:55 and leaves at 16:05, but only the 480 minutes of the work area count.
    // Card 4 arrives at 08:10, works 470 and is 10 minutes late.
    ASSERT_EQ(g.report(merged({attend(3, 0, 7, 55, 16, 5), attend(4, 0, 8, 10, 16, 5)})), kOk);
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0][fDay], 3);
    EXPECT_EQ(recs[0][fWorked], 480);
    EXPECT_EQ(recs[0][fLateness], 0);
    EXPECT_EQ(recs[1][fDay], 4);
    EXPECT_EQ(recs[1][fWorked], 470);
    EXPECT_EQ(recs[1][fLateness], 10);
    EXPECT_TRUE(g.suspects().empty());
}

TEST(GroupReport, CardWithAnEarlierPlanEndKeepsItsOwnDays)
{
    GroupRun g;
    g.table[5] = 1;
    g.table[6] = 2;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    // Plan 1 covers one day and plan 2 three days, while the events run over three days, so card
    // 5's plan ends while card 6 still has days ahead.
    ASSERT_EQ(g.add(workDays(3), D, D + 3 * 1440), kOk);
    std::vector<MergedEvent> ev;
    for (int d = 0; d < 3; ++d)
        ev = merged({ev, attend(5, d, 8, 0, 16, 0), attend(6, d, 8, 0, 16, 0)});
    ASSERT_EQ(g.report(ev), kOk);
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 2u);
    // Card 5 is booked for its single day only; its events on days 1 and 2 add nothing.
    EXPECT_EQ(recs[0][fWorked], 480);
    EXPECT_EQ(recs[0][fNorm], 480);
    EXPECT_EQ(recs[1][fWorked], 3 * 480);
    EXPECT_EQ(recs[1][fNorm], 3 * 480);
}

TEST(GroupReport, RecordOfCard17WithPlan3)
{
    GroupRun g;
    g.table[17] = 3;
    g.create();
    ASSERT_EQ(g.add(workDays(2), D, D + 2 * 1440), kOk);
    ASSERT_EQ(g.add(workDays(2), D, D + 2 * 1440), kOk);
    // Three identical plans are added so that index 3 exists; only card 17 uses it.
    ASSERT_EQ(g.add(workDays(2), D, D + 2 * 1440), kOk);
    ASSERT_EQ(g.report(merged({attend(17, 0, 7, 55, 16, 5), attend(17, 1, 8, 10, 16, 0)})), kOk);
    // Two days summed: span 490 (07:55 to 16:05) plus 470 (08:10 to 16:00); worked 480 + 470 =
    // 950; lateness 10 from the second day; norm 2 * 480 = 960.
    ReportRecord expected = record({
        {fDay, 17}, {fMonth, 3},
        // First entries and last exits stay absolute minutes and are summed.
        {fFirstEntry, wrapAdd(at(0, 7, 55), at(1, 8, 10))},
        {fLastExit, wrapAdd(at(0, 16, 5), at(1, 16, 0))},
        {fSpan, 490 + 470}, {fCounted, 950}, {fWorked, 950}, {fCountedExcess, 950},
        {fCountedMax, 950}, {fLateness, 10}, {fNorm, 960}, {fNormWorked, 950},
    });
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_TRUE(sameRecord(recs[0], expected));
}

TEST(GroupReport, EventsOfUnreportedCardsChangeNothing)
{
    const auto card3 = attend(3, 0, 7, 55, 16, 5);
    // Card 9 is not in the table: even an event type the engine refuses is
    // never looked at; card 1000 and above never have a plan.
    const auto others = std::vector<MergedEvent>{event(at(0, 9, 0), 7, 9), event(at(0, 10, 0), kEntry, 1001),
                                                 event(at(0, 11, 0), kEntry, 0)};
    // Index 0 holds the outputs of the run without other cards' events, index 1 those of the run
    // with them mixed in.
    std::vector<ReportRecord> results[2];
    std::vector<SuspectRecord> suspects[2];
    for (int i = 0; i < 2; ++i) {
        GroupRun g;
        g.table[3] = 1;
        g.create();
        ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
        ASSERT_EQ(g.report(i == 0 ? card3 : merged({card3, others})), kOk);
        results[i] = g.records();
        suspects[i] = g.suspects();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(suspects[0], suspects[1]);
}

TEST(GroupReport, UnknownPlanIndexEndsWithFiveAtTheFirstEvent)
{
    GroupRun g;
    g.table[1] = 1;
    g.table[2] = 7;  // never added
    g.create();
    ASSERT_EQ(g.add(workDays(3), D, D + 3 * 1440), kOk);
    // The first event lies on the second day: card 1's first day is complete.
    ASSERT_EQ(g.report(merged({attend(1, 1, 8, 0, 16, 0), attend(1, 2, 8, 0, 16, 0)})), kRange);
    // Only card 1's first day is written. It had no events, so worked is 0 against a norm of 480,
    // and the run returns kRange before booking anything more.
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0][fDay], 1);
    EXPECT_EQ(recs[0][fNorm], 480);
    EXPECT_EQ(recs[0][fWorked], 0);
}

TEST(GroupReport, SuspectsOfAllCardsGoToOneFile)
{
    GroupRun g;
    g.table[2] = g.table[8] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    const MergedEvent in2 = event(at(0, 8, 0), kEntry, 2);
    const MergedEvent out8 = event(at(0, 9, 0), kExit, 8);
    // The stream holds just these two events of different cards, and both produce suspects.
    ASSERT_EQ(g.report({in2, out8}), kOk);
    // Card 8's exit before an entry, then at the day's end card 2 still present.
    EXPECT_EQ(g.suspects(), (std::vector<SuspectRecord>{{kNoEntry, out8}, {kNoExit, in2}}));
}

// Day ends of several plans that fall on one minute are booked card by card
// in ascending order, however the cards came to wait for that minute; a day
// end of another minute is booked when an event reaches it.
TEST(GroupReport, DayEndsOnOneMinuteAreBookedInCardOrder)
{
    GroupRun g;
    g.table[5] = g.table[15] = 1;   // work from 08:00, private from 16:40
    g.table[10] = g.table[20] = 2;  // work from 10:00, private from 16:00
    g.table[1] = 3;                 // its day ends an hour later
    g.create();
    // Plans b and a close their day at the next midnight. Plan c's closing day start is at 01:00,
    // so card 1's day end falls on a later minute than the others.
    PlanSpec b, a, c;
    b.area(at(0, 0, 0), K::PrivateStay, true).area(at(0, 8, 0), K::Work).area(at(0, 16, 40), K::PrivateStay);
    b.area(at(1, 0, 0), K::NotAccounted, true);
    a.area(at(0, 0, 0), K::PrivateStay, true).area(at(0, 10, 0), K::Work).area(at(0, 16, 0), K::PrivateStay);
    a.area(at(1, 0, 0), K::NotAccounted, true);
    c.area(at(0, 0, 0), K::PrivateStay, true).area(at(0, 8, 0), K::Work).area(at(0, 16, 0), K::PrivateStay);
    c.area(at(1, 1, 0), K::NotAccounted, true);
    // Added in the order b, a, c, so they get indexes 1, 2 and 3, matching the table above.
    ASSERT_EQ(g.add(b, D, at(1, 0, 0)), kOk);
    ASSERT_EQ(g.add(a, D, at(1, 0, 0)), kOk);
    ASSERT_EQ(g.add(c, D, at(1, 1, 0)), kOk);
    const MergedEvent in1 = event(at(0, 7, 40), kEntry, 1);
    const MergedEvent in5 = event(at(0, 7, 50), kEntry, 5);
    const MergedEvent in15 = event(at(0, 7, 55), kEntry, 15);
    const MergedEvent in10 = event(at(0, 9, 50), kEntry, 10);
    const MergedEvent in20 = event(at(0, 9, 55), kEntry, 20);
    // Events of a card without a plan move time on: plan 2's cards reach
    // their last area before plan 1's, and both then wait for midnight.
    const uint16_t other = 999;
    ASSERT_EQ(g.report({in1, in5, in15, in10, in20, event(at(0, 11, 0), kEntry, other),
                        event(at(0, 16, 10), kExit, other), event(at(0, 16, 50), kEntry, other),
                        event(at(1, 0, 30), kExit, other)}),
              kOk);
    // No card ever exits, so each gets a kNoExit suspect at its day end. Cards 5, 10, 15 and 20
    // end together at midnight and come in card order; card 1's day ends at 01:00 and so comes
    // last.
    EXPECT_EQ(g.suspects(), (std::vector<SuspectRecord>{{kNoExit, in5},
                                                       {kNoExit, in10},
                                                       {kNoExit, in15},
                                                       {kNoExit, in20},
                                                       {kNoExit, in1}}));
    const auto recs = g.records();
    ASSERT_EQ(recs.size(), 5u);
    const int32_t cards[] = {1, 5, 10, 15, 20};
    // Records follow card order whenever the days ended. The norms are 08:00 to 16:40 = 520 for
    // plan b, 10:00 to 16:00 = 360 for plan a and 08:00 to 16:00 = 480 for plan c.
    const int32_t worked[] = {480, 520, 360, 520, 360};
    for (size_t i = 0; i < recs.size(); ++i) {
        EXPECT_EQ(recs[i][fDay], cards[i]);
        EXPECT_EQ(recs[i][fNorm], worked[i]) << cards[i];
    }
}

// Many suspect records, more than one block of output, come out whole and in
// their order.
TEST(GroupReport, ManySuspectRecordsKeepTheirOrder)
{
    GroupRun g;
    g.table[3] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    std::vector<MergedEvent> ev{event(at(0, 8, 0), kEntry, 3)};
    std::vector<SuspectRecord> expected;
    for (int i = 0; i < 7000; ++i) {
        // After the first entry at 08:00 come 7000 further entries of card 3, 20 per minute, over
        // readers 1 to 7; each is a kRepeatedEntry suspect.
        ev.push_back(event(at(0, 8, 1) + i / 20, kEntry, 3, static_cast<uint8_t>(1 + i % 7)));
        expected.push_back({kRepeatedEntry, ev.back()});
    }
    // The first entry is still open at the day's end, so its kNoExit suspect is written after all
    // the repeats.
    expected.push_back({kNoExit, ev.front()});
    // The stream is put in minute-then-reader order, and the expected repeats are sorted the same
    // way, leaving the final kNoExit in place.
    std::stable_sort(ev.begin(), ev.end(), [](const MergedEvent& a, const MergedEvent& b) {
        return a.minute != b.minute ? a.minute < b.minute : a.reader < b.reader;
    });
    std::stable_sort(expected.begin(), expected.end() - 1, [](const SuspectRecord& a, const SuspectRecord& b) {
        return a.event.minute != b.event.minute ? a.event.minute < b.event.minute : a.event.reader < b.event.reader;
    });
    ASSERT_EQ(g.report(ev), kOk);
    // The exact file size shows that no record is split or dropped across output blocks.
    EXPECT_EQ(fs::file_size(g.file(".SPC")), expected.size() * kSuspectRecordSize);
    EXPECT_EQ(g.suspects(), expected);
    ASSERT_EQ(g.records().size(), 1u);
}

// A suspect record that cannot be written fails the run with 1 and no report.
TEST(GroupReport, AFailedSuspectWriteGives1WithoutReport)
{
    GroupRun g;
    g.table[2] = g.table[8] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    // Every write fails with ENOSPC. The hook is cleared right after the run so that later writes
    // work again.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    // Card 8's exit before any entry makes a suspect, so a .SPC write is attempted during the run.
    const uint8_t r = g.report({event(at(0, 8, 0), kEntry, 2), event(at(0, 9, 0), kExit, 8)});
    platform::setWriteHook(nullptr);
    EXPECT_EQ(r, kFileError);
    EXPECT_FALSE(fs::exists(g.file(".RPT")));
}

// With a clock that stands still, the progress bar sees no update; once
// 100 ms have passed, the next update comes within a few events.
TEST(GroupReport, AnUpdateFollowsTheClockWithinAFewEvents)
{
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock);
    struct Bar {
        int pumps = 0;
        size_t handedOut = 0;
        // The value of handedOut at each pump, that is, how many events the source had served by
        // then.
        std::vector<size_t> pumpedAt;
    } bar;
    // Only the pump callback is set; it records how far the source had got.
    VelProgress handle{&bar, nullptr, nullptr, [](void* c) {
                           auto* b = static_cast<Bar*>(c);
                           ++b->pumps;
                           b->pumpedAt.push_back(b->handedOut);
                       }};
    // Hands out many events; time jumps by 150 ms before the 3000th.
    class Source : public EventSource {
    public:
        Source(Bar& bar, platform::FakeClock& clock) : bar_(bar), clock_(clock) {}
        uint8_t next(MergedEvent& ev, int32_t) override
        {
            // The stream ends after 6000 events.
            if (bar_.handedOut == 6000)
                return kNoEvents;
            // The clock jumps 150 ms when 3000 events have gone out, past the 100 ms an update
            // needs.
            if (bar_.handedOut == 3000)
                clock_.advance(150);
            // All events are entries of card 500, which has no plan, ten per minute from 09:00, so
            // they only keep the loop running.
            ev = event(at(0, 9, 0) + static_cast<int32_t>(bar_.handedOut / 10), kEntry, 500);
            ++bar_.handedOut;
            return kOk;
        }

    private:
        Bar& bar_;
        platform::FakeClock& clock_;
    };
    GroupRun g;
    g.table[3] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
    uint8_t mask[kReaderMaskSize] = {1, 1};
    // The opener ignores the start minute, mask and progress handle and serves the custom source.
    auto open = [&](int32_t, const uint8_t*, const VelProgress*, std::unique_ptr<EventSource>& source) {
        source = std::make_unique<Source>(bar, clock);
        return uint8_t{kOk};
    };
    ASSERT_EQ(g.list->report(g.base.string(), mask, &handle, open), kOk);
    // The start's pump, one update after the jump, the end's pump.
    ASSERT_EQ(bar.pumps, 3);
    EXPECT_EQ(bar.pumpedAt[0], 0u);
    EXPECT_GT(bar.pumpedAt[1], 3000u);
    // The update after the jump must come within 64 further events.
    EXPECT_LE(bar.pumpedAt[1], 3000u + 64u);
}

TEST(GroupReport, FailuresLeaveNoReport)
{
    struct Case {
        const char* name;
        EventOpener open;
        uint8_t result;
    };
    const auto ev = attend(3, 0, 8, 0, 16, 0);
    // The opener itself fails, or the source reports events out of order, or an event carries type
    // 9, which the engine refuses.
    const Case cases[] = {
        {"merge cannot start", listOpener(ev, nullptr, kBadSize), kBadSize},
        {"events back in time", listOpener(ev, nullptr, 0, 1, kOutOfOrder), kOutOfOrder},
        {"unknown event type", listOpener({event(at(0, 9, 0), 9, 3)}), kBadEventType},
    };
    for (const auto& c : cases) {
        GroupRun g;
        g.table[3] = 1;
        g.create();
        ASSERT_EQ(g.add(workDays(1), D, D + 1440), kOk);
        uint8_t mask[kReaderMaskSize] = {1, 1};
        EXPECT_EQ(g.list->report(g.base.string(), mask, nullptr, c.open), c.result) << c.name;
        // The suspect file already exists in every case, even when the opener fails; the report
        // file is never left behind.
        EXPECT_TRUE(fs::exists(g.file(".SPC"))) << c.name;
        EXPECT_FALSE(fs::exists(g.file(".RPT"))) << c.name;
    }
}

TEST(GroupReport, AbortStopsWithoutReport)
{
    platform::FakeClock clock;
    clock.tickStep = 100;  // an update is due at every event
    platform::ScopedClock scoped(clock);
    struct Bar {
        int pumps = 0;
        std::vector<int32_t> positions;
    } bar;
    // There is no range callback. Positions are recorded, and the third pump requests the abort.
    VelProgress handle{&bar, nullptr,
                       [](void* c, int32_t p) { static_cast<Bar*>(c)->positions.push_back(p); },
                       [](void* c) {
                           if (++static_cast<Bar*>(c)->pumps == 3)
                               requestAbort();
                       }};
    GroupRun g;
    g.table[3] = 1;
    g.create();
    ASSERT_EQ(g.add(workDays(3), D, D + 3 * 1440), kOk);
    std::vector<MergedEvent> ev;
    for (int d = 0; d < 3; ++d)
        ev = merged({ev, attend(3, d, 8, 0, 16, 0)});
    uint8_t mask[kReaderMaskSize] = {1, 1};
    // The aborted run leaves no .RPT, but the bar still moves from 0 to a final 100 and never
    // outside 0 to 100.
    EXPECT_EQ(g.list->report(g.base.string(), mask, &handle, listOpener(ev)), kAborted);
    EXPECT_FALSE(fs::exists(g.file(".RPT")));
    EXPECT_EQ(bar.positions.front(), 0);
    EXPECT_EQ(bar.positions.back(), 100);
    for (int32_t p : bar.positions)
        EXPECT_TRUE(p >= 0 && p <= 100) << p;
}

// ---- The group report is the sum of the personal reports -------------------

// A random plan of `days` days: day starts at varying minutes, sometimes an
// early-entry day (bit 30), breaks, overtime, unaccounted stretches and free
// days, with plan values that exercise the completion.
PlanSpec randomPlan(std::mt19937& rng, int days, int32_t firstMidnight)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    PlanSpec p;
    // Three plan values, two of which can be negative.
    p.params = {pick(-20, 20), pick(0, 40), pick(-60, 60)};
    for (int d = 0; d < days; ++d) {
        const int32_t m = firstMidnight + d * 1440;
        // About one day in six is free: only a day start at 00:30 with no accounted area.
        if (pick(0, 5) == 0) {  // a free day
            p.area(m + 30, K::NotAccounted, true);
            continue;
        }
        const bool early = pick(0, 2) == 0;
        // Work starts between 06:00 and 09:00. An early day opens one hour before work; any other
        // day starts 0 to 120 minutes after midnight.
        const int32_t work = m + pick(360, 540);
        p.area(early ? work - 60 : m + pick(0, 120), K::PrivateStay, true);
        // The last argument flags the early-entry work area.
        p.area(work, K::Work, false, early);
        if (pick(0, 1)) {
            // Half the days get a 30-minute break four hours into work.
            p.area(work + 240, K::Break).area(work + 270, K::Work);
        }
        const int32_t end = work + 480;
        // Half the days end with two hours of overtime, followed by a private or an unaccounted
        // stretch.
        if (pick(0, 1))
            p.area(end, K::Overtime).area(end + 120, pick(0, 1) ? K::PrivateStay : K::NotAccounted);
        else
            p.area(end, K::PrivateStay);
    }
    // A closing day start half an hour after the midnight following the last day.
    p.area(firstMidnight + days * 1440 + 30, K::NotAccounted, true);
    return p;
}

std::vector<MergedEvent> randomEvents(std::mt19937& rng, int32_t from, int32_t to, int cards)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<MergedEvent> ev;
    // Between 20 and 200 events, spread 300 minutes beyond the range on both sides, on readers 0
    // to 3.
    const int n = pick(20, 200);
    for (int i = 0; i < n; ++i) {
        const int t = pick(0, 9);
        // Entries, exits, business exits and deleted events are drawn in the ratio 4:3:2:1.
        const uint8_t type = t < 4 ? kEntry : t < 7 ? kExit : t < 9 ? kBusinessExit : kDeleted;
        ev.push_back(event(pick(from - 300, to + 300), type, static_cast<uint16_t>(pick(1, cards)),
                           static_cast<uint8_t>(pick(0, 3))));
    }
    // Minute-then-reader order, the same order ManySuspectRecordsKeepTheirOrder gives its stream.
    std::stable_sort(ev.begin(), ev.end(), [](const MergedEvent& a, const MergedEvent& b) {
        return a.minute != b.minute ? a.minute < b.minute : a.reader < b.reader;
    });
    return ev;
}

TEST(GroupReport, EqualsTheSumOfThePersonalReports)
{
    constexpr int kCards = 6;
    constexpr int kDays = 6;
    // Over all seeds the runs must have had something to add up.
    int64_t workedSeen = 0, businessSeen = 0, editsSeen = 0;
    size_t suspectsSeen = 0;
    // One group file and six personal files need not order their suspects alike, so both sides are
    // sorted by their bytes before comparing.
    auto byBytes = [](const SuspectRecord& a, const SuspectRecord& b) { return a.bytes() < b.bytes(); };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        testing_support::TempDir dir;
        // Two plans starting on different days; cards 1..3 on plan 1, 4..6 on plan 2.
        struct PlanRun {
            fs::path path;
            int32_t from, to;
        } plans[2];
        for (int i = 0; i < 2; ++i) {
            // Plan 2 starts one day after plan 1.
            const int32_t first = D + i * 1440;
            const PlanSpec planDef = randomPlan(rng, kDays, first);
            plans[i].path = dir / ("P" + std::to_string(i) + ".PLN");
            testing_support::writeFile(plans[i].path, planDef.bytes());
            // The period: from the plan's second day to its last.
            std::vector<int32_t> starts;
            for (const auto& e : planDef.entries)
                if (e.dayStart)
                    starts.push_back(e.minute);
            plans[i].from = starts[1];
            plans[i].to = starts.back();
        }
        // Cards are drawn from 1 to kCards + 1, so card 7, which has no plan, also appears in the
        // stream.
        const auto events = randomEvents(rng, D, D + (kDays + 1) * 1440, kCards + 1);
        uint8_t mask[kReaderMaskSize];
        // Every reader slot is enabled, so no event is masked out.
        std::fill(std::begin(mask), std::end(mask), 1);

        std::array<uint8_t, kCardPlanTableSize> table{};
        for (int c = 1; c <= kCards; ++c)
            table[static_cast<size_t>(c)] = c <= 3 ? 1 : 2;
        PlanList list(table.data());
        for (const auto& p : plans)
            ASSERT_EQ(list.addPlan(p.path.string(), p.from, p.to), kOk) << seed;
        const fs::path groupBase = dir / "GROUP";
        ASSERT_EQ(list.report(groupBase.string(), mask, nullptr, listOpener(events)), kOk) << seed;
        const auto group = readRecords(groupBase.string() + ".RPT");
        auto groupSuspects = readSuspects(groupBase.string() + ".SPC");
        std::vector<SuspectRecord> personalSuspects;

        // g walks the group records, which must come one per card in ascending order.
        size_t g = 0;
        for (int c = 1; c <= kCards; ++c) {
            const auto& p = plans[c <= 3 ? 0 : 1];
            PersonalReportArgs a;
            a.base = (dir / ("C" + std::to_string(c))).string();
            a.card = c;
            a.plan = p.path.string();
            a.from = p.from;
            a.to = p.to;
            a.mask = mask;
            // Each card's personal report runs over the same events, plan, period and mask.
            ASSERT_EQ(personalReport(a, listOpener(events)), kOk) << seed;
            ReportRecord sum;
            for (const auto& day : readRecords(a.base + ".RPT"))
                sum.add(day);
            for (const auto& s : readSuspects(a.base + ".SPC"))
                personalSuspects.push_back(s);
            ASSERT_LT(g, group.size()) << seed;
            const ReportRecord& rec = group[g++];
            EXPECT_EQ(rec[fDay], c) << seed;
            EXPECT_EQ(rec[fMonth], c <= 3 ? 1 : 2) << seed;
            // Group records leave the year and the planned start and end at zero.
            EXPECT_EQ(rec[fYear], 0) << seed;
            EXPECT_EQ(rec[fPlannedStart], 0) << seed;
            EXPECT_EQ(rec[fPlannedEnd], 0) << seed;
            for (int f = fSpan; f <= fAboveNorm; ++f)
                EXPECT_EQ(rec[f], sum[f]) << "seed " << seed << " card " << c << " field " << f;
            EXPECT_EQ(rec[fEdits], sum[fEdits]) << seed;
            EXPECT_EQ(rec[fBreakAndPrivate], sum[fBreakAndPrivate]) << seed;
            // These tallies across all seeds show the random data actually produced worked,
            // business and edited time.
            workedSeen += rec[fWorked];
            businessSeen += rec[fBusiness];
            editsSeen += rec[fEdits];
        }
        // No group records exist beyond the six cards.
        EXPECT_EQ(g, group.size()) << seed;
        // The one suspect file holds exactly the personal reports' suspects.
        std::sort(groupSuspects.begin(), groupSuspects.end(), byBytes);
        std::sort(personalSuspects.begin(), personalSuspects.end(), byBytes);
        EXPECT_EQ(groupSuspects, personalSuspects) << seed;
        suspectsSeen += groupSuspects.size();
    }
    EXPECT_GT(workedSeen, 0);
    EXPECT_GT(businessSeen, 0);
    EXPECT_GT(editsSeen, 0);
    EXPECT_GT(suspectsSeen, 0u);
}

} // namespace

// Entry generation of schedule and presence plans, schedule normalisation
// and checks, and the fixture shortcuts.
#include <planfile/plan_build.h>

#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <functional>

namespace planfile {
namespace {

using velbase::time::dayNumber;

// Short builder for expected entries, with both flags off by default.
PlanEntry E(int32_t minute, AreaKind area, bool dayStart = false, bool early = false)
{
    return PlanEntry{minute, area, dayStart, early};
}
// Two-letter names for the area kinds keep the expected entry lists short.
constexpr auto NA = AreaKind::NotAccounted;
constexpr auto PS = AreaKind::PrivateStay;
constexpr auto WK = AreaKind::Work;
constexpr auto BR = AreaKind::Break;
constexpr auto OT = AreaKind::Overtime;

// Prints each entry as (minute,area), adding 29 or 30 for a set day-start or early-work flag, the
// bits they take in the file. Used in failure output.
std::string describe(const std::vector<PlanEntry>& es)
{
    std::string s;
    for (const PlanEntry& e : es)
        s += "(" + std::to_string(e.minute) + "," + std::to_string(static_cast<int>(e.area)) +
             (e.dayStart ? ",29" : "") + (e.earlyWorkStart ? ",30" : "") + ") ";
    return s;
}

// ---- normalisation and schedule checks

TEST(ScheduleNormalise, BringsNightShiftsAndBreaksIntoOrder)
{
    // Each case gives the typed schedule, the normalised one expected, and the fault code expected
    // for it.
    struct Case {
        const char* name;
        DaySchedule typed;
        DaySchedule stored;
        uint8_t fault;
    };
    // In the before-work case, 21:00 lies before the 22:00 start, so it moves to 2700 and 21:30
    // follows to 2730, past the 1800 end, giving fault 3. The zero-length break's end gains a day
    // to 2160 and also falls outside work.
    const Case cases[] = {
        {"day shift untouched", DaySchedule::work(8, 0, 16, 0).withBreak(12, 0, 12, 30), {480, 960, 720, 750}, 0},
        {"night shift, break after midnight", DaySchedule::work(22, 0, 6, 0).withBreak(2, 0, 2, 30), {1320, 1800, 1560, 1590}, 0},
        {"night shift, break before work", DaySchedule::work(22, 0, 6, 0).withBreak(21, 0, 21, 30), {1320, 1800, 2700, 2730}, 3},
        {"night shift, break across midnight", DaySchedule::work(22, 0, 6, 0).withBreak(23, 30, 0, 30), {1320, 1800, 1410, 1470}, 0},
        {"24-hour schedule", DaySchedule::work(8, 0, 8, 0), {480, 1920, -1, -1}, 0},
        {"break of zero length", DaySchedule::work(8, 0, 16, 0).withBreak(12, 0, 12, 0), {480, 960, 720, 2160}, 3},
        {"break start only", DaySchedule{480, 960, 720, -1}, {480, 960, 720, -1}, 2},
        {"break end only", DaySchedule{480, 960, -1, 750}, {480, 960, -1, 750}, 2},
        {"break after work", DaySchedule::work(8, 0, 16, 0).withBreak(16, 30, 17, 0), {480, 960, 990, 1020}, 3},
        {"empty schedule", DaySchedule{}, DaySchedule{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DaySchedule stored = normaliseSchedule(c.typed);
        EXPECT_EQ(stored, c.stored);
        // Normalising an already normalised schedule must change nothing.
        EXPECT_EQ(normaliseSchedule(stored), stored);
        EXPECT_EQ(scheduleFault(stored), c.fault);
    }
}

TEST(SchedulePlanBuild, RefusesBadInput)
{
    // Days 10 and 11 are a working day on schedule 0 and a free day; each case breaks one thing in
    // this plan.
    auto valid = [] {
        SchedulePlan p;
        p.schedules[0] = DaySchedule::work(8, 0, 16, 0);
        p.firstDay = 10;
        p.daySchedules = {0, 4};
        return p;
    };
    struct Case {
        const char* name;
        std::function<void(SchedulePlan&)> change;
        BuildError expected;
        int schedule;
    };
    // With two days, firstDay 18500 reaches day 18501, one past the highest. Schedule 2 is used by
    // no day, yet its 24:00 time is reported with index 2.
    const std::vector<Case> cases = {
        {"no days", [](SchedulePlan& p) { p.daySchedules.clear(); }, BuildError::BadRange, -1},
        {"before 2000", [](SchedulePlan& p) { p.firstDay = -1; }, BuildError::BadRange, -1},
        {"past day 18500", [](SchedulePlan& p) { p.firstDay = 18500; }, BuildError::BadRange, -1},
        {"schedule index 7", [](SchedulePlan& p) { p.daySchedules[1] = 7; }, BuildError::BadScheduleIndex, -1},
        {"time of 24:00", [](SchedulePlan& p) { p.schedules[2].workTo = 1440; }, BuildError::BadTime, 2},
        {"window of 24:00", [](SchedulePlan& p) { p.windows.laterExit = 1440; }, BuildError::BadTime, -1},
        // A schedule no day uses still blocks the plan.
        {"unused schedule with half a break", [](SchedulePlan& p) { p.schedules[6] = DaySchedule{480, 960, 600, -1}; },
         BuildError::BreakIncomplete, 6},
        {"break outside work", [](SchedulePlan& p) { p.schedules[0] = p.schedules[0].withBreak(7, 0, 7, 30); },
         BuildError::BreakOutsideWork, 0},
    };
    ASSERT_TRUE(buildSchedulePlan(valid()).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulePlan p = valid();
        c.change(p);
        const BuildResult r = buildSchedulePlan(p);
        EXPECT_EQ(r.error, c.expected) << r.message;
        // Errors tied to a schedule carry its index, while range, index and window errors carry
        // -1.
        EXPECT_EQ(r.schedule, c.schedule);
        EXPECT_FALSE(r.message.empty());
    }
    // The highest day a plan may reach is allowed.
    SchedulePlan edge = valid();
    // 18499 plus one more day reaches 18500 exactly.
    edge.firstDay = 18499;
    EXPECT_TRUE(buildSchedulePlan(edge).ok());
}

// ---- schedule plan entries

TEST(SchedulePlanBuild, NightShiftThenFreeDayStartsAMinuteAfterIt)
{
    // Day 0 closes at 1800 (06:00 of day 1), so the free day 1 starts at 1801. Being the last day,
    // its entry is also the plan's closing one.
    SchedulePlan p;
    p.schedules[0] = DaySchedule::work(22, 0, 6, 0);
    p.firstDay = 0;
    p.daySchedules = {0, 4};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.file.entries, (std::vector<PlanEntry>{E(1320, WK, true), E(1800, NA), E(1801, NA, true)}))
        << describe(r.file.entries);
    EXPECT_EQ(r.file.dayTable, (std::vector<int32_t>{1320, 1801}));
    EXPECT_EQ(r.file.planEnd, 1801);
    // The table keeps the times as typed; the entries use the ordered ones.
    EXPECT_EQ(r.file.scheduleTable[kRowWorkTo][0], 360);
}

TEST(SchedulePlanBuild, TwoNightShiftsInARow)
{
    // Day 1 starts at 1440 + 1320 = 2760, after day 0's close at 1800, so nothing is popped and
    // both closes stay.
    SchedulePlan p;
    p.schedules[1] = DaySchedule::work(22, 0, 6, 0);
    p.firstDay = 0;
    p.daySchedules = {1, 1};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.file.entries,
              (std::vector<PlanEntry>{E(1320, WK, true), E(1800, NA), E(2760, WK, true), E(3240, NA, true)}))
        << describe(r.file.entries);
    EXPECT_EQ(r.file.planEnd, 3240);
}

TEST(SchedulePlanBuild, EmptyWindowsAndBreakAddNoAreas)
{
    // No windows and no break are set, so day 3 gets only its work entry at 07:00 and its closing
    // entry at 15:00.
    SchedulePlan p;
    p.schedules[2] = DaySchedule::work(7, 0, 15, 0);
    p.firstDay = 3;
    p.daySchedules = {2};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    const int32_t m = 3 * 1440;
    EXPECT_EQ(r.file.entries, (std::vector<PlanEntry>{E(m + 420, WK, true), E(m + 900, NA, true)}))
        << describe(r.file.entries);
    // maxBreak is unset and is copied as the allowed break.
    EXPECT_EQ(r.file.params.allowedBreak, -1);
    EXPECT_EQ(r.file.scheduleTable[kRowBreakFrom][2], -1);
    EXPECT_EQ(r.file.scheduleTable[kRowBreakTo][2], -1);
    // The free schedule's column is never written.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(r.file.scheduleTable[static_cast<size_t>(row)][kFreeSchedule], 0);
    // Only the four window cells of the windows row are written.
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(r.file.scheduleTable[kRowWindows][static_cast<size_t>(col)], col < 4 ? -1 : 0);
}

TEST(SchedulePlanBuild, EarlierEntryWindowOpensTheDay)
{
    // Work at 08:00 of day 1 is minute 1920. The 60-minute window opens the day at 1860 in private
    // stay, and work is flagged as early.
    SchedulePlan p;
    p.schedules[0] = DaySchedule::work(8, 0, 16, 0);
    p.windows.earlierEntry = 60;
    p.firstDay = 1;
    p.daySchedules = {0};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.file.dayTable, std::vector<int32_t>{1440 + 420});
    EXPECT_EQ(r.file.entries,
              (std::vector<PlanEntry>{E(1860, PS, true), E(1920, WK, false, true), E(2400, NA, true)}))
        << describe(r.file.entries);
}

TEST(SchedulePlanBuild, DayOpeningAtThePreviousCloseTakesItsPlace)
{
    // Day 1 closes at 02:00 of day 2 (late shift and later-exit window); day
    // 2's earlier-entry window opens exactly then.
    SchedulePlan p;
    // Day 0's window opens at 600, work starts at 840 and ends at 1380, and later exit closes it
    // at 1560. Day 1's window opens at 1800 - 240 = 1560, so its private-stay entry replaces day
    // 0's close. Day 1 then closes at 2280 + 180 = 2460.
    p.schedules[0] = DaySchedule::work(14, 0, 23, 0);
    p.schedules[1] = DaySchedule::work(6, 0, 14, 0);
    p.windows.earlierEntry = 240;
    p.windows.laterExit = 180;
    p.firstDay = 0;
    p.daySchedules = {0, 1};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.file.entries, (std::vector<PlanEntry>{E(600, PS, true), E(840, WK, false, true), E(1380, PS),
                                                      E(1560, PS, true), E(1800, WK, false, true), E(2280, PS),
                                                      E(2460, NA, true)}))
        << describe(r.file.entries);
    EXPECT_EQ(r.file.dayTable, (std::vector<int32_t>{600, 1560}));
}

TEST(SchedulePlanBuild, OverlappingDayIsRefusedNamingItsFirstArea)
{
    // Day 1's overtime runs to 07:00 of day 2, whose work starts at 06:00.
    SchedulePlan p;
    // Day 0 ends work at 1380, with overtime to 1860 and later exit to 1980. Day 1 works from 1800
    // without an earlier window, so it pops the 1980 close and lands before the 1860 overtime end.
    p.schedules[0] = DaySchedule::work(14, 0, 23, 0);
    p.schedules[1] = DaySchedule::work(6, 0, 14, 0);
    p.windows.maxOvertime = 480;
    p.windows.laterExit = 120;
    p.firstDay = 0;
    p.daySchedules = {0, 1};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_EQ(r.error, BuildError::Overlap) << describe(r.file.entries);
    EXPECT_EQ(r.overlapEntry, E(1800, WK, true));
    // The file as laid out comes along, overlap and all, for the editor to stage.
    ASSERT_FALSE(r.file.entries.empty());
    EXPECT_EQ(r.file.firstDay, 0);
    EXPECT_EQ(r.file.lastDay, 1);
    // Day 1's close is 2280 + 480 + 120 = 2880.
    EXPECT_EQ(r.file.entries.back().minute, 1440 + 14 * 60 + 480 + 120);
    EXPECT_EQ(overlapMessage(r.overlapEntry),
              "Zapis planu niemożliwy.\rObszar pracy zaczynający się w dniu 02-01-2000 o godzinie 06:00 "
              "nakłada się na poprzednie obszary.");
}

TEST(SchedulePlanBuild, DayThatWouldSwallowAFreeDayIsRefused)
{
    // The night shift with its later-exit window closes at 16:00 of the free
    // day, which then starts at 16:01; the next day's earlier-entry window
    // opens at that same minute and would take the free day's only entry.
    SchedulePlan p;
    // Day 0 closes at 1800 + 600 = 2400, and the free day 1 starts at 2401. Day 2's window opens
    // at 2880 + 121 - 600 = 2401, popping the free day's entry. The entries still rise, but the
    // day table holds 2401 twice.
    p.schedules[0] = DaySchedule::work(22, 0, 6, 0);
    p.schedules[1] = DaySchedule::work(2, 1, 10, 0);
    p.windows.earlierEntry = 600;
    p.windows.laterExit = 600;
    p.firstDay = 0;
    p.daySchedules = {0, 4, 1};
    const BuildResult r = buildSchedulePlan(p);
    ASSERT_EQ(r.error, BuildError::Overlap) << describe(r.file.entries);
    EXPECT_EQ(r.overlapEntry, E(2401, PS, true));
}

TEST(SchedulePlanBuild, AreaBeforeMidnightOfDayZeroIsRefused)
{
    // 00:30 with a one-hour earlier-entry window would open before 2000.
    SchedulePlan p;
    // Work at minute 30 less a 60-minute window gives -30. That value wraps when cut to 26 bits
    // and lands after the work entry at 30.
    p.schedules[0] = DaySchedule::work(0, 30, 8, 0);
    p.windows.earlierEntry = 60;
    p.firstDay = 0;
    p.daySchedules = {0};
    const BuildResult r = buildSchedulePlan(p);
    EXPECT_EQ(r.error, BuildError::Overlap);
}

TEST(OverlapMessage, NamesAreaDateAndTime)
{
    // Built from the date's day number plus 23 * 60 + 5, so the message must give back 29-02-2024
    // and 23:05.
    const int32_t minute = static_cast<int32_t>(dayNumber(2024, 2, 29)) * 1440 + 23 * 60 + 5;
    EXPECT_EQ(overlapMessage(E(minute, AreaKind::Break)),
              "Zapis planu niemożliwy.\rObszar przerwy zaczynający się w dniu 29-02-2024 o godzinie 23:05 "
              "nakłada się na poprzednie obszary.");
}

// ---- presence plan entries

std::vector<AreaKind> areasOf(const PlanFile& f)
{
    // Lists the area of each entry in order, which for a presence plan is one per day.
    std::vector<AreaKind> out;
    for (const PlanEntry& e : f.entries)
        out.push_back(e.area);
    return out;
}

TEST(PresencePlanBuild, WeekdayFlagsDecideWorkOrOvertime)
{
    // Day 0 is a Saturday, so days 0 and 1 fall on the two weekday indices flagged 1 and become
    // overtime. Monday to Friday carry 2 and become work.
    PresencePlan p;
    p.firstDay = 0;  // Saturday 1 January 2000
    p.lastDay = 6;
    p.dayStart = 360;
    p.dailyNorm = 480;
    p.weekdayFlags = {1, 2, 2, 2, 2, 2, 1};
    const BuildResult r = buildPresencePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    // This is 480 - 1440.
    EXPECT_EQ(r.file.params.normCorrection, -960);
    EXPECT_EQ(r.file.params.allowedBreak, 0);
    EXPECT_EQ(areasOf(r.file), (std::vector<AreaKind>{OT, OT, WK, WK, WK, WK, WK}));
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(r.file.entries[static_cast<size_t>(d)].minute, d * 1440 + 360);
        EXPECT_TRUE(r.file.entries[static_cast<size_t>(d)].dayStart);
        EXPECT_EQ(r.file.dayTable[static_cast<size_t>(d)], d * 1440 + 360);
    }
    // 6 * 1440 is the last day's midnight, not its 06:00 entry.
    EXPECT_EQ(r.file.planEnd, 8640);
    EXPECT_EQ(r.file.perDay, (std::vector<uint8_t>{1, 2, 2, 2, 2, 2, 1}));
    EXPECT_EQ(r.file.planFlags, 0);
    EXPECT_EQ(r.file.firstDayMinute, 0);
}

TEST(PresencePlanBuild, DaysOffCountOnlyWhenIncluded)
{
    PresencePlan p;
    // The plan spans two years, so yearly days off appear twice, and 29 February only in 2008.
    p.firstDay = static_cast<int32_t>(dayNumber(2007, 1, 1));
    p.lastDay = static_cast<int32_t>(dayNumber(2008, 12, 31));
    p.weekdayFlags = {2, 2, 2, 2, 2, 2, 2};  // every weekday a working day
    p.daysOff = {
        {{2004, 1, 6}, true},    // yearly
        {{2004, 2, 29}, true},   // yearly, only in leap years
        {{2008, 5, 3}, false},   // one-off
        {{2006, 11, 11}, false}, // one-off of a year outside the plan
    };
    // A presence plan has one entry per day, so the day offset indexes the entries directly.
    auto areaOn = [&](const BuildResult& r, int y, int m, int d) {
        return r.file.entries[static_cast<size_t>(dayNumber(y, m, d) - p.firstDay)].area;
    };

    p.includeDaysOff = true;
    const BuildResult with = buildPresencePlan(p);
    ASSERT_TRUE(with.ok()) << with.message;
    EXPECT_EQ(with.file.planFlags, 2);
    EXPECT_EQ(areaOn(with, 2007, 1, 6), OT);
    EXPECT_EQ(areaOn(with, 2008, 1, 6), OT);
    EXPECT_EQ(areaOn(with, 2008, 2, 29), OT);
    EXPECT_EQ(areaOn(with, 2007, 2, 28), WK);
    EXPECT_EQ(areaOn(with, 2007, 3, 1), WK);
    EXPECT_EQ(areaOn(with, 2008, 5, 3), OT);
    EXPECT_EQ(areaOn(with, 2007, 5, 3), WK);
    EXPECT_EQ(areaOn(with, 2007, 11, 11), WK);
    EXPECT_EQ(areaOn(with, 2008, 11, 11), WK);
    // Expects four: 6 January in both years, 29 February 2008, and the one-off 3 May 2008.
    int overtime = 0;
    for (const PlanEntry& e : with.file.entries)
        overtime += e.area == OT;
    EXPECT_EQ(overtime, 4);

    p.includeDaysOff = false;
    const BuildResult without = buildPresencePlan(p);
    EXPECT_EQ(without.file.planFlags, 0);
    for (const PlanEntry& e : without.file.entries)
        EXPECT_EQ(e.area, WK);
}

TEST(PresencePlanBuild, NewPlanWritesAllFlagsOneAndWorkingDays)
{
    // A new plan ignores the weekend flags, so only the one-off 6 January 2000, day 5, becomes
    // overtime.
    PresencePlan p;
    p.firstDay = 0;
    p.lastDay = 13;
    p.weekdayFlags = {1, 2, 2, 2, 2, 2, 1};
    p.newPlan = true;
    p.includeDaysOff = true;
    p.daysOff = {{{2000, 1, 6}, false}};
    const BuildResult r = buildPresencePlan(p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.file.perDay, (std::vector<uint8_t>(7, 1)));
    for (int d = 0; d <= 13; ++d)
        EXPECT_EQ(r.file.entries[static_cast<size_t>(d)].area, d == 5 ? OT : WK) << "day " << d;
}

TEST(PresencePlanBuild, OneDayPlanAndBadInput)
{
    PresencePlan p;
    // One day gives one entry, and planEnd is day 40's midnight.
    p.firstDay = p.lastDay = 40;
    const BuildResult r = buildPresencePlan(p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.file.entries.size(), 1u);
    EXPECT_EQ(r.file.planEnd, 40 * 1440);

    struct Case { int32_t first, last, start; BuildError expected; };
    // 50000 * 1440 = 72,000,000 minutes, more than 26 bits hold; 1440 and -1 are outside 0..1439
    // as a start of day.
    for (Case c : {Case{5, 4, 0, BuildError::BadRange}, Case{-1, 4, 0, BuildError::BadRange},
                   Case{0, 50000, 0, BuildError::BadRange}, Case{0, 4, 1440, BuildError::BadTime},
                   Case{0, 4, -1, BuildError::BadTime}}) {
        PresencePlan bad;
        bad.firstDay = c.first;
        bad.lastDay = c.last;
        bad.dayStart = c.start;
        EXPECT_EQ(buildPresencePlan(bad).error, c.expected) << c.first << ".." << c.last << " start " << c.start;
    }
}

// ---- fixture shortcuts

TEST(PlanFixtures, WeekdaySchedulePlanOnDisk)
{
    testing_support::TempDataTree tree;
    const auto path = tree.dane() / "PLANY" / "BIURO.PLN";
    std::filesystem::create_directories(path.parent_path());

    // January 2024 starts on a Monday.
    const SchedulePlan plan = weekdaySchedulePlan({2024, 1, 1}, {2024, 1, 14},
                                                  DaySchedule::work(8, 0, 16, 0).withBreak(12, 0, 12, 30));
    // Over 1–14 January, the Saturdays and Sundays (6, 7, 13, 14) get the free schedule 4.
    EXPECT_EQ(plan.firstDay, dayNumber(2024, 1, 1));
    EXPECT_EQ(plan.daySchedules, (std::vector<uint8_t>{0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 4, 4}));
    std::string error;
    ASSERT_TRUE(writeSchedulePlan(path, plan, &error)) << error;

    const ReadResult r = readPlanFile(path);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.plan.kind(), PlanKind::Schedule);
    EXPECT_EQ(r.plan.firstDay, plan.firstDay);
    EXPECT_EQ(r.plan.lastDay, plan.firstDay + 13);
    EXPECT_EQ(r.plan.days(), 14);
    const int32_t monday = plan.firstDay * 1440;
    // There is no earlier-entry window, so the first day opens at 08:00.
    EXPECT_EQ(r.plan.dayTable.front(), monday + 480);
    EXPECT_EQ(r.plan.planEnd, monday + 14 * 1440 - 1440);  // the last day is a free Sunday at its midnight

    // Overwrites the same path with a one-week presence plan. With the default weekday flags, the
    // weekend comes out as overtime.
    PresencePlan presence = weekdayPresencePlan({2024, 1, 1}, {2024, 1, 7}, 360, 450);
    ASSERT_TRUE(writePresencePlan(path, presence, &error)) << error;
    const ReadResult rp = readPlanFile(path);
    ASSERT_TRUE(rp.ok()) << rp.message;
    EXPECT_EQ(rp.plan.kind(), PlanKind::Presence);
    EXPECT_EQ(areasOf(rp.plan), (std::vector<AreaKind>{WK, WK, WK, WK, WK, OT, OT}));
    EXPECT_EQ(rp.plan.params.normCorrection, 450 - 1440);

    // 2000 is outside 0..1439, so the build fails before anything is written.
    presence.dayStart = 2000;
    EXPECT_FALSE(writePresencePlan(path, presence, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(readPlanFile(path).ok());  // a refused plan leaves the file as it was
}

} // namespace
} // namespace planfile

#pragma once
// Turning a plan as the editor holds it into a PlanFile: the entries of a
// schedule plan from its day schedules, windows and per-day schedule indices,
// and of a presence plan from its start of day, weekday flags and days off.
// Also small shortcuts for tests that need a plan file on disk.
//
// Quick fixture:
//   auto plan = planfile::weekdaySchedulePlan({2024, 1, 1}, {2024, 1, 31},
//                                             planfile::DaySchedule::work(8, 0, 16, 0));
//   planfile::writeSchedulePlan(dane / "PLANY" / "BIURO.PLN", plan);

#include <planfile/plan_file.h>
#include <velbase/minute_time.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace planfile {

// A calendar date; day numbers and weekdays come from velbase::time
// (day 0 = 2000-01-01, a day's midnight is its day number x 1440).
using Date = velbase::time::Date;

constexpr int32_t kEmpty = -1;  // an empty time field
constexpr int kFreeSchedule = 4;  // the day schedule without times

// One day schedule as the user typed it: times of day in minutes 0..1439,
// kEmpty for an empty field. Work may end at or before it starts: it then
// runs past midnight.
struct DaySchedule {
    int32_t workFrom = kEmpty;
    int32_t workTo = kEmpty;
    int32_t breakFrom = kEmpty;
    int32_t breakTo = kEmpty;

    static DaySchedule work(int fromH, int fromM, int toH, int toM);
    DaySchedule withBreak(int fromH, int fromM, int toH, int toM) const;
    bool operator==(const DaySchedule&) const = default;
};

// The four plan-wide windows, minutes (kEmpty when the field is empty; an
// empty window counts as 0 in the entries).
struct PlanWindows {
    int32_t earlierEntry = kEmpty;  // "Wcześniejsze wejście"
    int32_t maxOvertime = kEmpty;   // "Maksymalny czas nadgodzin"
    int32_t maxBreak = kEmpty;      // "Maksymalny czas przerw"
    int32_t laterExit = kEmpty;     // "Późniejsze wyjście"
    bool operator==(const PlanWindows&) const = default;
};

// A schedule plan (PlanKind 1).
struct SchedulePlan {
    std::array<DaySchedule, 7> schedules{};  // index 4 is the free schedule; its times are ignored
    PlanWindows windows;
    int32_t firstDay = 0;                    // day number of the first day (velbase::time::dayNumber)
    std::vector<uint8_t> daySchedules;       // schedule index 0..6 of each day, first day first

    int32_t lastDay() const { return firstDay + static_cast<int32_t>(daySchedules.size()) - 1; }
};

// Brings a schedule's times into order across midnight so that plain minute
// arithmetic works: work to, break from and break to may become 1440 later.
// Applying it twice changes nothing more.
DaySchedule normaliseSchedule(const DaySchedule& typed);

// Checks a normalised schedule: 0 valid; 2 a break with only one end given;
// 3 a break outside the working time.
uint8_t scheduleFault(const DaySchedule& normalised);

// A presence plan (PlanKind 0).
struct DayOff {
    Date date;
    bool yearly = false;  // recurs every year on that day and month
};

struct PresencePlan {
    int32_t firstDay = 0;
    int32_t lastDay = 0;
    int32_t dayStart = 0;    // "Początek doby", minutes after midnight
    int32_t dailyNorm = 480; // "Norma dzienna", minutes
    // Sunday first: 1 = day off (its days count as overtime), other = working day (2).
    std::array<uint8_t, 7> weekdayFlags{1, 2, 2, 2, 2, 2, 1};
    bool includeDaysOff = false;  // "Uwzględnij dni wolne" (planFlags bit 1)
    std::vector<DayOff> daysOff;  // the days-off calendar; empty when it was not loaded
    // Created by the new-plan dialog: flags are written as 1 and every day not
    // in the days-off calendar is a working day.
    bool newPlan = false;
};

enum class BuildError {
    None,
    BadRange,          // empty range, first after last, or outside 0..18500 (schedule plans)
    BadScheduleIndex,  // a day with a schedule index outside 0..6
    BadTime,           // a time or window outside -1..1439, or a bad start of day
    BreakIncomplete,   // schedule fault 2
    BreakOutsideWork,  // schedule fault 3
    Overlap,           // an area starts at or before the one in front of it
};

struct BuildResult {
    BuildError error = BuildError::None;
    std::string message;       // for logs and test output
    int schedule = -1;         // the faulty schedule (BadTime, Break*)
    PlanEntry overlapEntry;    // the first entry that overlaps (Overlap)
    PlanFile file;             // complete when ok(); after an Overlap, the file as laid out
                               // (the editor stages it for the user to look at)
    bool ok() const { return error == BuildError::None; }
};

// The file of a schedule plan; refused when a schedule is invalid or an area
// would overlap the ones before it.
BuildResult buildSchedulePlan(const SchedulePlan& plan);
// The file of a presence plan.
BuildResult buildPresencePlan(const PresencePlan& plan);

// The editor's message for an overlapping area (UTF-8; a carriage return
// after the first sentence).
std::string overlapMessage(const PlanEntry& entry);

// Fixture shortcuts.
// A schedule plan from `first` to `last`: `workday` (schedule 0) Monday to
// Friday, the free schedule on Saturday and Sunday.
SchedulePlan weekdaySchedulePlan(const Date& first, const Date& last, const DaySchedule& workday,
                                 const PlanWindows& windows = {});
// A presence plan from `first` to `last`, Saturday and Sunday days off.
PresencePlan weekdayPresencePlan(const Date& first, const Date& last, int32_t dayStart = 0,
                                 int32_t dailyNorm = 480);

// Build and write in one step; false with a message in *error on failure.
bool writeSchedulePlan(const std::filesystem::path& path, const SchedulePlan& plan,
                       std::string* error = nullptr);
bool writePresencePlan(const std::filesystem::path& path, const PresencePlan& plan,
                       std::string* error = nullptr);

} // namespace planfile

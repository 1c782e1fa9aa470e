/*
 * Turns a schedule plan or a presence plan into a PlanFile and writes it through writePlanFile.
 * buildSchedulePlan first checks ranges and times and orders every schedule with normaliseSchedule
 * and scheduleFault. It then lays out each day as a run of timed areas in 64-bit minutes, cuts
 * them to the file's 26-bit minutes, and checks that areas and day starts still rise.
 * buildPresencePlan gives each day one day-start entry, whose area follows days off and weekday
 * flags. The weekday helpers fill plans for fixtures, and overlapMessage turns a refused entry
 * into the Polish message text.
 */
#include <planfile/plan_build.h>

#include <textcode/textcode.h>

using velbase::time::dateOfDay;

namespace planfile {

namespace {

// Every build failure goes through here, so a BuildResult carries its error and message. For
// faults tied to one schedule it also carries that schedule's index; -1 means none.
BuildResult fail(BuildError error, std::string message, int schedule = -1)
{
    BuildResult r;
    r.error = error;
    r.message = std::move(message);
    r.schedule = schedule;
    return r;
}

// Accepts kEmpty or a minute of the day below kMinutesPerDay, so 1440 (24:00) is refused, as the
// tests expect.
bool validTime(int32_t v) { return v >= kEmpty && v < kMinutesPerDay; }

// An empty window takes no room.
int32_t windowMinutes(int32_t v) { return v == kEmpty ? 0 : v; }

// Gives the day number of a calendar date, narrowed to 32 bits like the plan's day fields.
int32_t dayNumberOf(const Date& date)
{
    return static_cast<int32_t>(velbase::time::dayNumber(date.year, date.month, date.day));
}

// Keeps only the bits kMinuteMask selects, which is how a wide minute becomes the file's field. A
// negative minute wraps to a large value, and the ordering checks after masking catch that.
int32_t masked(int64_t minute) { return static_cast<int32_t>(minute & kMinuteMask); }

// A day off matches on month and day. A yearly one ignores the year, so a yearly 29 February only
// matches in leap years. A one-off must match the year too.
bool isDayOff(const std::vector<DayOff>& daysOff, const Date& date)
{
    for (const DayOff& off : daysOff)
        if (off.date.month == date.month && off.date.day == date.day &&
            (off.yearly || off.date.year == date.year))
            return true;
    return false;
}

} // namespace

// Times become minutes since midnight, e.g. work(8, 0, 16, 0) gives 480..960; the break is left
// unset.
DaySchedule DaySchedule::work(int fromH, int fromM, int toH, int toM)
{
    DaySchedule s;
    s.workFrom = fromH * 60 + fromM;
    s.workTo = toH * 60 + toM;
    return s;
}

// Returns a changed copy, so the call chains after work().
DaySchedule DaySchedule::withBreak(int fromH, int fromM, int toH, int toM) const
{
    DaySchedule s = *this;
    s.breakFrom = fromH * 60 + fromM;
    s.breakTo = toH * 60 + toM;
    return s;
}

// Moves ends that fall on the next calendar day past kMinutesPerDay so that each range rises. Work
// ending at or before its start gains a day, so 22:00–06:00 gives 1320..1800. With both break ends
// set, a break start before the work start gains a day, and the break end then gains one if it
// still lies before the start. E.g. a 23:30–00:30 break on that shift keeps 1410 and turns 30 into
// 1470. A second call changes nothing.
DaySchedule normaliseSchedule(const DaySchedule& typed)
{
    DaySchedule s = typed;
    const int32_t a = s.workFrom;
    // This is a reference, so the break steps below compare against the already shifted work end.
    int32_t& b = s.workTo;
    if (a > kEmpty && b > kEmpty && a >= b)
        b += kMinutesPerDay;
    int32_t& p = s.breakFrom;
    int32_t& q = s.breakTo;
    // A break with an unset end is left as typed, for scheduleFault to report.
    if (p <= kEmpty || q <= kEmpty)
        return s;
    if (p < a)
        p += kMinutesPerDay;
    if (q < b && p > q)
        q += kMinutesPerDay;
    // Catches a break whose end still does not follow its start. A zero-length break 720..720
    // becomes 720..2160, which scheduleFault then refuses as outside work.
    if (p >= q)
        q += kMinutesPerDay;
    return s;
}

// Expects a normalised schedule. Returns 2 when only one end of the break is set, and 3 when the
// break runs backwards or leaves the work range. Returns 0 otherwise, including when no break is
// set. buildSchedulePlan maps 2 and 3 to its two break errors.
uint8_t scheduleFault(const DaySchedule& s)
{
    const int32_t a = s.workFrom, b = s.workTo, p = s.breakFrom, q = s.breakTo;
    if ((p < 0 && q > kEmpty) || (p > kEmpty && q < 0))
        return 2;
    if (p <= kEmpty)
        return 0;
    // Touching ends pass: a break from workFrom to workTo is accepted.
    if (p > q || p < a || p > b || q > b || q < a)
        return 3;
    return 0;
}

// Every input check runs before anything is built, so a refused input returns no file. Only the
// two overlap checks at the end return the laid-out file along with the error.
BuildResult buildSchedulePlan(const SchedulePlan& plan)
{
    const auto days = static_cast<int64_t>(plan.daySchedules.size());
    // The last day is firstDay + days - 1 and may equal kMaxDay: with two days, firstDay 18499
    // passes and 18500 is refused.
    if (days == 0 || plan.firstDay < 0 || plan.firstDay + days - 1 > kMaxDay)
        return fail(BuildError::BadRange, "schedule plan range must lie within days 0.." + std::to_string(kMaxDay) +
                                              " and hold at least one day");
    // Indices run 0..6, and kFreeSchedule is one of them.
    for (int64_t k = 0; k < days; ++k)
        if (plan.daySchedules[static_cast<size_t>(k)] > 6)
            return fail(BuildError::BadScheduleIndex, "day " + std::to_string(plan.firstDay + k) +
                                                          " has schedule index " +
                                                          std::to_string(plan.daySchedules[static_cast<size_t>(k)]));

    const PlanWindows& w = plan.windows;
    // A window may be kEmpty; windowMinutes later counts it as zero.
    if (!validTime(w.earlierEntry) || !validTime(w.maxOvertime) || !validTime(w.maxBreak) || !validTime(w.laterExit))
        return fail(BuildError::BadTime, "a plan window lies outside -1..1439");
    // Holds the normalised copies the layout reads. The free schedule's slot stays default and is
    // never read, since free days take their own branch.
    std::array<DaySchedule, 7> stored{};
    // Raw times of all six schedules are checked before any is normalised, so a bad time in any
    // schedule is reported ahead of a break fault.
    for (int i = 0; i < 7; ++i) {
        if (i == kFreeSchedule)
            continue;
        const DaySchedule& s = plan.schedules[static_cast<size_t>(i)];
        if (!validTime(s.workFrom) || !validTime(s.workTo) || !validTime(s.breakFrom) || !validTime(s.breakTo))
            return fail(BuildError::BadTime, "schedule " + std::to_string(i) + " has a time outside -1..1439", i);
    }
    // Every schedule but the free one must be sound, whether a day uses it or not.
    for (int i = 0; i < 7; ++i) {
        if (i == kFreeSchedule)
            continue;
        stored[static_cast<size_t>(i)] = normaliseSchedule(plan.schedules[static_cast<size_t>(i)]);
        const uint8_t fault = scheduleFault(stored[static_cast<size_t>(i)]);
        if (fault == 2)
            return fail(BuildError::BreakIncomplete, "schedule " + std::to_string(i) + " has only one end of its break", i);
        if (fault == 3)
            return fail(BuildError::BreakOutsideWork, "schedule " + std::to_string(i) + " has its break outside work", i);
    }

    BuildResult result;
    PlanFile& f = result.file;
    // The allowed break is kept twice: here and in the windows row below.
    f.params.allowedBreak = w.maxBreak;
    f.formatMark = kFormatMark;
    for (int i = 0; i < 7; ++i) {
        if (i == kFreeSchedule)
            continue;
        // The table receives the times as typed, not the normalised copies, and the free
        // schedule's column is left untouched.
        const DaySchedule& s = plan.schedules[static_cast<size_t>(i)];
        f.scheduleTable[kRowWorkFrom][static_cast<size_t>(i)] = static_cast<int16_t>(s.workFrom);
        f.scheduleTable[kRowWorkTo][static_cast<size_t>(i)] = static_cast<int16_t>(s.workTo);
        f.scheduleTable[kRowBreakFrom][static_cast<size_t>(i)] = static_cast<int16_t>(s.breakFrom);
        f.scheduleTable[kRowBreakTo][static_cast<size_t>(i)] = static_cast<int16_t>(s.breakTo);
    }
    f.scheduleTable[kRowWindows][kEarlierEntry] = static_cast<int16_t>(w.earlierEntry);
    f.scheduleTable[kRowWindows][kMaxOvertime] = static_cast<int16_t>(w.maxOvertime);
    f.scheduleTable[kRowWindows][kMaxBreak] = static_cast<int16_t>(w.maxBreak);
    f.scheduleTable[kRowWindows][kLaterExit] = static_cast<int16_t>(w.laterExit);
    // Marker values of a schedule plan; buildPresencePlan writes 0 here and its own flags.
    f.scheduleMark = 1;
    f.planFlags = 1;
    f.firstDay = plan.firstDay;
    f.lastDay = plan.lastDay();
    f.dayStart = 0;
    f.perDay = plan.daySchedules;
    // decodePlanFile requires this to equal firstDay * kMinutesPerDay for a schedule plan.
    f.firstDayMinute = plan.firstDay * kMinutesPerDay;
    f.dayTable.assign(static_cast<size_t>(days), 0);

    // Empty windows count as zero minutes, so the areas they would open have no length and are not
    // pushed.
    const int64_t earlier = windowMinutes(w.earlierEntry);
    const int64_t overtime = windowMinutes(w.maxOvertime);
    const int64_t later = windowMinutes(w.laterExit);
    // Minutes are kept wide while the areas are laid out; the file keeps 26 bits.
    struct Wide {
        int64_t minute;
        AreaKind area;
        // Marks the entry where a day opens; the reader needs one at every day table minute.
        bool dayStart;
        // Set only on the Work entry that follows an earlier-entry window.
        bool early;
    };
    std::vector<Wide> out;
    // Opening minute of each day before masking; becomes the dayTable.
    std::vector<int64_t> tableWide(static_cast<size_t>(days));
    // Index into out of each day's first entry, used to name the offending entry when the day
    // table goes out of order.
    std::vector<size_t> firstEntryOfDay(static_cast<size_t>(days));
    // Starts at -1, and while out is empty nothing is popped, even when a first earlier-entry
    // window reaches below minute 0.
    int64_t prevEnd = -1;
    for (int64_t k = 0; k < days; ++k) {
        const int64_t dayMin = (plan.firstDay + k) * static_cast<int64_t>(kMinutesPerDay);
        const int s = plan.daySchedules[static_cast<size_t>(k)];
        if (s == kFreeSchedule) {
            // A free day starts at its midnight, or one minute after the previous close when that
            // close ran past midnight. A night shift ending at 1800 puts the next free day at
            // 1801, not 1440.
            const int64_t start = prevEnd < dayMin ? dayMin : prevEnd + 1;
            firstEntryOfDay[static_cast<size_t>(k)] = out.size();
            out.push_back({start, AreaKind::NotAccounted, true, false});
            tableWide[static_cast<size_t>(k)] = start;
            // The free day's single entry also serves as its close, so a following day that opens
            // at or before it replaces it.
            prevEnd = start;
            continue;
        }
        const DaySchedule& sch = stored[static_cast<size_t>(s)];
        // Area boundaries: earlier entry E, work W, break B1..B2, work end X, overtime end O and
        // later exit L. The normalised times let break and work end run into the next day.
        const int64_t W = dayMin + sch.workFrom;
        const int64_t E = W - earlier;
        const int64_t B1 = dayMin + sch.breakFrom;
        const int64_t B2 = dayMin + sch.breakTo;
        const int64_t X = dayMin + sch.workTo;
        const int64_t O = X + overtime;
        const int64_t L = O + later;
        // A day that opens at or before the previous closing entry takes its place.
        if (prevEnd >= E && !out.empty())
            out.pop_back();
        // Recorded after any pop, so it points at this day's own first entry. Only the closing
        // entry is removed. If the previous day's earlier areas still reach past E, the order
        // check below refuses the plan.
        firstEntryOfDay[static_cast<size_t>(k)] = out.size();
        // With an earlier-entry window, the day opens in private stay and the Work entry carries
        // the early flag. Otherwise Work itself opens the day.
        if (E < W) {
            out.push_back({E, AreaKind::PrivateStay, true, false});
            out.push_back({W, AreaKind::Work, false, true});
            tableWide[static_cast<size_t>(k)] = E;
        } else {
            out.push_back({W, AreaKind::Work, true, false});
            tableWide[static_cast<size_t>(k)] = W;
        }
        // An unset break gives B1 == B2, so no break areas are pushed.
        if (B1 < B2) {
            out.push_back({B1, AreaKind::Break, false, false});
            out.push_back({B2, AreaKind::Work, false, false});
        }
        // Overtime and the later-exit stay each need a non-empty window.
        if (X < O)
            out.push_back({X, AreaKind::Overtime, false, false});
        if (O < L)
            out.push_back({O, AreaKind::PrivateStay, false, false});
        // Each work day closes with a not-accounted entry at L, which a following day may pop.
        out.push_back({L, AreaKind::NotAccounted, false, false});
        prevEnd = L;
    }
    // The final entry closes the plan's last day.
    out.back() = {prevEnd, AreaKind::NotAccounted, true, false};

    // days is at least one, so out was not empty when its last entry became the closing one.
    // Cutting to 26 bits can wrap: a first day opening at minute -30 turns into a large value,
    // which the order check then refuses.
    f.entries.reserve(out.size());
    for (const Wide& e : out)
        f.entries.push_back(PlanEntry{masked(e.minute), e.area, e.dayStart, e.early});
    for (int64_t k = 0; k < days; ++k)
        f.dayTable[static_cast<size_t>(k)] = masked(tableWide[static_cast<size_t>(k)]);
    // planEnd is the last closing minute; decodePlanFile requires a day-start entry there.
    f.planEnd = masked(prevEnd);

    // The areas must follow one another as the file keeps them.
    for (size_t i = 1; i < f.entries.size(); ++i) {
        // Compares the masked minutes, so wrapped values are caught too. On overlap the laid-out
        // file comes back with the error, and overlapEntry names the entry that does not rise.
        if (f.entries[i].minute <= f.entries[i - 1].minute) {
            BuildResult r = fail(BuildError::Overlap, "area at minute " + std::to_string(f.entries[i].minute) +
                                                          " overlaps the areas before it");
            r.overlapEntry = f.entries[i];
            r.file = std::move(result.file);
            return r;
        }
    }
    // A day that overwrote a free day's only entry would leave that day
    // without its day start and the day table out of order.
    for (size_t k = 1; k < f.dayTable.size(); ++k) {
        // Equal values arise when a day's earlier-entry window pops a free day's only entry. The
        // entry named is the later day's first one.
        if (f.dayTable[k] <= f.dayTable[k - 1]) {
            const PlanEntry& first = f.entries[firstEntryOfDay[k]];
            BuildResult r = fail(BuildError::Overlap, "day " + std::to_string(plan.firstDay + static_cast<int64_t>(k)) +
                                                          " opens at or before the start of the day before it");
            r.overlapEntry = first;
            r.file = std::move(result.file);
            return r;
        }
    }
    return result;
}

BuildResult buildPresencePlan(const PresencePlan& plan)
{
    // firstDay equal to lastDay makes a one-day plan; firstDay after lastDay is refused.
    if (plan.firstDay < 0 || plan.firstDay > plan.lastDay)
        return fail(BuildError::BadRange, "presence plan range " + std::to_string(plan.firstDay) + ".." +
                                              std::to_string(plan.lastDay) + " is empty or before 2000");
    if (plan.dayStart < 0 || plan.dayStart >= kMinutesPerDay)
        return fail(BuildError::BadTime, "start of day " + std::to_string(plan.dayStart) + " outside 0..1439");
    // Widened to 64 bits before multiplying. lastDay 50000 gives 72,000,000 minutes, which is
    // beyond the 2^26 a 26-bit minute field can hold.
    if (static_cast<int64_t>(plan.lastDay) * kMinutesPerDay + plan.dayStart > kMinuteMask)
        return fail(BuildError::BadRange, "presence plan runs past the minutes a plan file can hold");

    BuildResult result;
    PlanFile& f = result.file;
    // Stored as the difference from a full day: a norm of 480 is written as -960.
    f.params.normCorrection = plan.dailyNorm - kMinutesPerDay;
    f.formatMark = kFormatMark;
    f.scheduleMark = 0;
    // Flag 2 records that days off were applied.
    f.planFlags = plan.includeDaysOff ? 2 : 0;
    f.dayStart = plan.dayStart;
    // A new plan writes seven 1s and ignores weekdayFlags when choosing areas, while days off
    // still apply.
    if (plan.newPlan)
        f.perDay.assign(7, 1);
    else
        f.perDay.assign(plan.weekdayFlags.begin(), plan.weekdayFlags.end());
    f.firstDayMinute = plan.firstDay * kMinutesPerDay;
    // One day-start entry per day, dayStart minutes after its midnight. Each value is a day above
    // the last, so entries and day table rise without a check.
    for (int32_t d = plan.firstDay; d <= plan.lastDay; ++d) {
        const int32_t start = d * kMinutesPerDay + plan.dayStart;
        AreaKind area;
        // Days off come first. Otherwise a weekday flag of 1 makes the day overtime and any other
        // value makes it work.
        if (plan.includeDaysOff && isDayOff(plan.daysOff, dateOfDay(d)))
            area = AreaKind::Overtime;
        else if (plan.newPlan)
            area = AreaKind::Work;
        else
            area = plan.weekdayFlags[static_cast<size_t>(velbase::time::weekday(d))] == 1 ? AreaKind::Overtime : AreaKind::Work;
        f.dayTable.push_back(start);
        f.entries.push_back(PlanEntry{start, area, true, false});
    }
    // planEnd is the last day's midnight and no entry stands there. This is why the reader checks
    // the closing entry only for schedule plans.
    f.planEnd = plan.lastDay * kMinutesPerDay;
    return result;
}

// Masks the minute, then splits it into a day number for dateOfDay and a time of day. E.g. minute
// 1800 is day 1, 2 January 2000, at 06:00. areaKindText supplies the spaces around the area name,
// and date and time are zero-padded to two digits.
std::string overlapMessage(const PlanEntry& entry)
{
    const int32_t minute = entry.minute & kMinuteMask;
    const Date date = dateOfDay(minute / kMinutesPerDay);
    const int32_t timeOfDay = minute % kMinutesPerDay;
    return std::string("Zapis planu niemożliwy.") + '\r' + "Obszar" + std::string(areaKindText(entry.area)) +
           "zaczynający się w dniu " + textcode::padWithZeros(date.day, 2) + "-" +
           textcode::padWithZeros(date.month, 2) + "-" + std::to_string(date.year) + " o godzinie " +
           textcode::padWithZeros(timeOfDay / 60, 2) + ":" + textcode::padWithZeros(timeOfDay % 60, 2) +
           " nakłada się na poprzednie obszary.";
}

// Schedule 0 is the working day, and days whose weekday index is 0 or 6 get kFreeSchedule. Other
// schedules and the windows come from the given values or the defaults. A last date before the
// first leaves no days, which buildSchedulePlan refuses.
SchedulePlan weekdaySchedulePlan(const Date& first, const Date& last, const DaySchedule& workday,
                                 const PlanWindows& windows)
{
    SchedulePlan plan;
    plan.schedules[0] = workday;
    plan.windows = windows;
    plan.firstDay = dayNumberOf(first);
    for (int32_t d = plan.firstDay; d <= dayNumberOf(last); ++d) {
        const int wd = velbase::time::weekday(d);
        plan.daySchedules.push_back(wd == 0 || wd == 6 ? kFreeSchedule : 0);
    }
    return plan;
}

// Only the range, start of day and norm are set; weekday flags, days off and newPlan keep their
// defaults.
PresencePlan weekdayPresencePlan(const Date& first, const Date& last, int32_t dayStart, int32_t dailyNorm)
{
    PresencePlan plan;
    plan.firstDay = dayNumberOf(first);
    plan.lastDay = dayNumberOf(last);
    plan.dayStart = dayStart;
    plan.dailyNorm = dailyNorm;
    return plan;
}

namespace {

// A refused build writes nothing, so an existing file stays as it was. The build message is copied
// to error when one is given.
bool writeBuilt(const std::filesystem::path& path, const BuildResult& built, std::string* error)
{
    if (!built.ok()) {
        if (error)
            *error = built.message;
        return false;
    }
    return writePlanFile(path, built.file, error);
}

} // namespace

bool writeSchedulePlan(const std::filesystem::path& path, const SchedulePlan& plan, std::string* error)
{
    return writeBuilt(path, buildSchedulePlan(plan), error);
}

bool writePresencePlan(const std::filesystem::path& path, const PresencePlan& plan, std::string* error)
{
    return writeBuilt(path, buildPresencePlan(plan), error);
}

} // namespace planfile

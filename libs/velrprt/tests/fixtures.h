// Shared fixtures of the report engine's tests: plan files, events fed
// straight into the engine, and readers of the output files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "planfile/plan_file.h"
#include "testing/temp_tree.h"
#include "velbase/minute_time.h"
#include "velrprt/engine.h"

namespace velrprt_test {

using velrprt::MergedEvent;
using velrprt::ReportRecord;
using velrprt::SuspectRecord;

// Midnight of a calendar day.
inline int32_t midnight(int year, int month, int day)
{
    return static_cast<int32_t>(velbase::time::dayNumber(year, month, day) * 1440);
}

// A plan file made of the given entries; the day table lists the day-start
// entries but the last, which becomes the plan's end value.
struct PlanSpec {
    planfile::PlanParameters params;
    std::vector<planfile::PlanEntry> entries;

    PlanSpec& area(int32_t minute, planfile::AreaKind kind, bool dayStart = false,
                   bool reference = false)
    {
        entries.push_back({minute, kind, dayStart, reference});
        return *this;
    }
    std::string bytes() const;
};

inline std::string PlanSpec::bytes() const
{
    planfile::PlanFile f;
    f.params = params;
    f.planFlags = 1;
    f.scheduleMark = 1;
    std::vector<int32_t> starts;
    for (const auto& e : entries)
        if (e.dayStart)
            starts.push_back(e.minute);
    if (!starts.empty()) {
        f.planEnd = starts.back();
        starts.pop_back();
    }
    f.dayTable = starts;
    f.firstDayMinute = starts.empty() ? 0 : starts.front() / 1440 * 1440;
    f.perDay.assign(starts.size(), 0);
    f.entries = entries;
    return planfile::encodePlanFile(f);
}

// One working day at `day`: private stay from midnight, work 08:00-16:00,
// private stay from 16:00, and the next day's start closing it.
inline PlanSpec workDayPlan(int32_t day, planfile::AreaKind after = planfile::AreaKind::PrivateStay)
{
    using K = planfile::AreaKind;
    PlanSpec p;
    p.area(day, K::PrivateStay, true).area(day + 480, K::Work).area(day + 960, after);
    p.area(day + 1440, K::NotAccounted, true);
    return p;
}

inline MergedEvent event(int32_t minute, uint8_t type, uint16_t card = 7, uint8_t reader = 1)
{
    return MergedEvent{minute, card, type, reader};
}

// Events handed to the engine directly, with NextLiveEvent's skip, and an
// optional failure in place of the n-th event.
class ListEvents : public velrprt::EventSource {
public:
    explicit ListEvents(std::vector<MergedEvent> events, size_t failAt = SIZE_MAX,
                        uint8_t failure = 0)
        : events_(std::move(events)), failAt_(failAt), failure_(failure)
    {
    }
    uint8_t next(MergedEvent& ev, int32_t skip) override
    {
        for (;;) {
            if (pos_ == failAt_)
                return failure_;
            if (pos_ >= events_.size())
                return velrprt::kNoEvents;
            ev = events_[pos_++];
            if (ev.minute >= skip)
                return velrprt::kOk;
        }
    }

private:
    std::vector<MergedEvent> events_;
    size_t pos_ = 0;
    size_t failAt_;
    uint8_t failure_;
};

struct OpenLog {
    int calls = 0;
    int32_t from = -1;
};

// An opener over a fixed event list; an empty list opens as "no event files".
inline velrprt::EventOpener listOpener(std::vector<MergedEvent> events, OpenLog* log = nullptr,
                                       uint8_t openResult = 0, size_t failAt = SIZE_MAX,
                                       uint8_t failure = 0)
{
    return [=](int32_t from, const uint8_t*, const VelProgress*,
               std::unique_ptr<velrprt::EventSource>& source) -> uint8_t {
        if (log) {
            ++log->calls;
            log->from = from;
        }
        if (openResult != 0)
            return openResult;
        if (events.empty() && failAt == SIZE_MAX)
            return velrprt::kNoEvents;
        source = std::make_unique<ListEvents>(events, failAt, failure);
        return velrprt::kOk;
    };
}

// A record given by its non-zero fields.
inline ReportRecord record(std::initializer_list<std::pair<int, int32_t>> fields)
{
    ReportRecord r;
    for (auto [i, v] : fields)
        r[i] = v;
    return r;
}

std::vector<ReportRecord> readRecords(const std::filesystem::path& p);
std::vector<SuspectRecord> readSuspects(const std::filesystem::path& p);

// Field-by-field comparison with the field numbers in the message.
::testing::AssertionResult sameRecord(const ReportRecord& actual, const ReportRecord& expected);

} // namespace velrprt_test

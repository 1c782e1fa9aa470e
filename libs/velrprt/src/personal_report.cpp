/*
 * Produces a personal report for one card from a plan read straight from its file. personalReport
 * opens the plan, creates .RPT and .SPC, opens the events from the period start and hands them to
 * evaluateDays. evaluateDays finds the first day, then for each event closes the plan areas
 * through its minute and evaluates it if it is the card's own. Each completed day is written to
 * .RPT and summed, and a .SUM with sums and averages follows on success, or on kRange once a first
 * day was found.
 */
#include <cstring>
#include <memory>

#include "plan_reader.h"
#include "progress_driver.h"
#include "report_files.h"
#include "velrprt/engine.h"

namespace velrprt {
namespace {

// The stream of events a run evaluates: the live events, then one final
// event after every possible time that drives the remaining days to their end.
class EventFeed {
public:
    EventFeed(std::unique_ptr<EventSource> source, int32_t skip)
        : source_(std::move(source)), skip_(skip)
    {
    }
    // After the source reports kNoEvents it is dropped, and each later call yields a default event
    // at kEndOfTime.
    uint8_t next(MergedEvent& ev)
    {
        if (source_) {
            uint8_t r = source_->next(ev, skip_);
            if (r != kNoEvents)
                return r;
            source_.reset();
        }
        ev = MergedEvent{};
        ev.minute = kEndOfTime;
        return kOk;
    }
    void close() { source_.reset(); }

private:
    std::unique_ptr<EventSource> source_;
    // Minute handed to the source as its skip: the first day start.
    int32_t skip_;
};

class PersonalSink : public ReportSink {
public:
    platform::File rpt;
    platform::File spc;
    ReportRecord sums;
    int32_t countedDays = 0;

    uint8_t suspect(uint32_t code, const MergedEvent& event) override
    {
        return writeRecord(spc, SuspectRecord{code, event}.bytes()) ? kOk : kFileError;
    }

    uint8_t completeDay(CardState& s) override
    {
        ReportRecord& d = s.day;
        setDayDate(d, s.referenceMinute);
        completeDayFields(d, s.params);
        // Times become minutes of the day before both writing and summing, so .SUM adds up these
        // reduced values.
        toMinutesOfDay(d);
        if (!writeRecord(rpt, d.bytes()))
            return kFileError;
        if (uint8_t r = overtimeSuspect(s, *this))
            return r;
        sums.add(d);
        if (uint8_t r = presenceSuspect(s, *this))
            return r;
        // Only days with a norm or a span count toward the divisor of the averages.
        if (d[fNorm] != 0 || d[fSpan] != 0)
            ++countedDays;
        return kOk;
    }
};

uint8_t writeSummary(const std::string& base, const PersonalSink& sink)
{
    platform::File sum;
    if (!createOutput(base, ".SUM", sum))
        return kFileError;
    if (!writeRecord(sum, sink.sums.bytes()))
        return kFileError;
    // The second record is each summed field divided by the counted days.
    if (!writeRecord(sum, averages(sink.sums, sink.countedDays).bytes()))
        return kFileError;
    return kOk;
}

// The days of one run, from the plan's first day start on.
uint8_t evaluateDays(const PersonalReportArgs& a, FileEntryFeed& entries, CardState& s,
                     std::unique_ptr<EventSource> source, PersonalSink& sink,
                     ProgressDriver& progress, bool& started)
{
    // The first day: the first day start at or after `from`, which must not
    // be the plan's last entry nor lie after `to`.
    uint32_t raw = 0;
    PlanEntry first;
    for (;;) {
        if (!entries.more())
            return kRange;
        if (uint8_t r = entries.read(raw))
            return r;
        first = decodeEntry(raw);
        if (first.dayStart && first.minute >= a.from)
            break;
    }
    // One more entry must follow the start to serve as next.
    if (!entries.more() || first.minute > a.to)
        return kRange;
    s.current = first;
    if (uint8_t r = entries.read(raw))
        return r;
    s.next = decodeEntry(raw);
    s.referenceMinute = s.firstDayStart = first.minute;
    started = true;
    const int64_t span = static_cast<int64_t>(a.to) - first.minute;

    // The source drops events before the first day start.
    EventFeed events(std::move(source), s.firstDayStart);
    MergedEvent ev;
    if (uint8_t r = events.next(ev))
        return r;
    for (;;) {
        if (uint8_t r = progress.tick(static_cast<int64_t>(ev.minute) - s.firstDayStart, span))
            return r;
        bool periodDone = false;
        // Events of every card drive the closing; only the card's own are evaluated below.
        if (uint8_t r = closeAreasThrough(s, entries, ev.minute, a.to, sink, periodDone))
            return r;
        if (periodDone)
            return kOk;
        if (static_cast<int32_t>(ev.card) == a.card) {
            if (uint8_t r = evaluateEvent(s, ev, sink))
                return r;
        }
        if (uint8_t r = events.next(ev))
            return r;
    }
}

} // namespace

uint8_t personalReport(const PersonalReportArgs& a, const EventOpener& open)
{
    clearAbort();
    ProgressDriver progress(a.progress);
    progress.start();

    platform::File planFile;
    PlanFront front;
    if (uint8_t r = openPlan(a.plan, planFile, front))
        return r;

    PersonalSink sink;
    if (!createOutput(a.base, ".RPT", sink.rpt) || !createOutput(a.base, ".SPC", sink.spc))
        return kFileError;

    const uint8_t noReaders[kReaderMaskSize] = {};
    std::unique_ptr<EventSource> source;
    uint8_t result = kOk;
    bool started = false;  // a first day was found: a 5 from then on keeps the summary
    try {
        result = open(a.from, a.mask ? a.mask : noReaders, a.progress, source);
        if (result == kNoEvents) {
            source.reset();
            result = kOk;
        }
        if (result == kOk) {
            CardState s;
            s.card = static_cast<uint16_t>(a.card);
            s.params = front.params;
            FileEntryFeed entries(planFile, front.entryCount);
            result = evaluateDays(a, entries, s, std::move(source), sink, progress, started);
        }
    } catch (const std::bad_alloc&) {
        result = kNoMemory;
    }

    progress.finish();
    if (result == kNoEvents)
        result = kOk;
    planFile.close();
    sink.rpt.close();
    sink.spc.close();
    // Files are closed first; the summary follows success, or kRange once a first day was found,
    // and .RPT and .SPC stay created either way.
    if (result != kOk && (result != kRange || !started))
        return result;
    if (uint8_t r = writeSummary(a.base, sink))
        return r;
    return result;
}

} // namespace velrprt

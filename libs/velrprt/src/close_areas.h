// Closing a card's areas, shared by the personal report (through the
// EntryFeed and ReportSink interfaces) and the group report (with its own
// final feed and sink types, so the calls for every area need no dispatch).
#pragma once
#include <cstdint>
#include <cstring>

#include "velrprt/evaluator.h"
#include "velrprt/results.h"

namespace velrprt::detail {

// Books the current area [current.minute, b) by its kind and the presence state.
uint8_t accountArea(CardState& s, int32_t b);

// ReportRecord::clear(), copied from a zero record: that becomes a few wide
// stores where a fill becomes a string instruction with a long start-up.
inline void clearDay(ReportRecord& day)
{
    static const ReportRecord kZero{};
    std::memcpy(day.f.data(), kZero.f.data(), sizeof day.f);
}

// closeAreasThrough for any feed and sink type.
template <class Feed, class Sink>
uint8_t closeAreasThroughWith(CardState& s, Feed& feed, int32_t minute, int32_t to, Sink& sink,
                              bool& periodDone)
{
    periodDone = false;
    while (s.next.minute <= minute) {
        if (uint8_t r = accountArea(s, s.next.minute))
            return r;
        if (s.next.dayStart) {
            if (uint8_t r = sink.completeDay(s))
                return r;
            clearDay(s.day);
            s.presence = kAbsent;
            s.referenceMinute = s.next.minute;
            if (s.next.minute >= to) {
                periodDone = true;
                return kOk;
            }
        }
        // Read the entry from the copy in hand, not back from the record
        // just written (its bytes were stored in overlapping pieces).
        const PlanEntry entered = s.next;
        s.current = entered;
        if (entered.reference)
            s.referenceMinute = entered.minute;
        if (!feed.more())
            return kRange;
        uint32_t raw = 0;
        if (uint8_t r = feed.read(raw))
            return r;
        s.next = decodeEntry(raw);
    }
    return kOk;
}

} // namespace velrprt::detail

/*
 * Books one card's minutes into its day record. accountArea credits a whole plan area once
 * closeAreasThroughWith reaches that area's end. evaluateEvent credits the part of the current
 * area up to an event and moves the presence state. Both measure from tIn and tOut, the later of
 * the last entry or exit and the area start, so time before the area began is not counted.
 * evaluateEvent treats `current` as the area holding the event, so areas ending at or before the
 * event's minute are closed first.
 */
#include "velrprt/evaluator.h"

#include <algorithm>

#include "close_areas.h"
#include "velrprt/results.h"

namespace velrprt {
namespace {

// Adds with two's-complement wrap, so an overflowing sum wraps instead of being undefined.
void addTo(ReportRecord& r, int field, int32_t v) { r[field] = wrapAdd(r[field], v); }

} // namespace

// `b` is the end of the current area. Example: work area 480..960, entry at 500, still present:
// worked gains 460, lateness gains 20 (first entry 500 after start 480), norm gains 480.
uint8_t detail::accountArea(CardState& s, int32_t b)
{
    const int32_t a = s.current.minute;
    const int32_t tIn = std::max(s.lastEntry.minute, a);
    const int32_t tOut = std::max(s.lastExit.minute, a);
    ReportRecord& d = s.day;
    switch (s.current.kind) {
    // Unaccounted and private areas book nothing, not even norm or planned times.
    case 0:
    case 1:
        return kOk;
    case 2:
    case 3:
        switch (s.presence) {
        case kPresent:
            addTo(d, fWorked, wrapSub(b, tIn));
            break;
        case kOut:
            addTo(d, s.current.kind == 2 ? fPrivate : fBreak, wrapSub(b, tOut));
            break;
        case kOnBusiness:
            // Time on business counts as worked; only the time since the
            // business exit is time out on business.
            addTo(d, fWorked, wrapSub(b, tIn));
            addTo(d, fBusiness, wrapSub(b, tOut));
            break;
        // Absent for the rest of the area, so all of it, from the area start, is lateness.
        case kAbsent:
            addTo(d, fLateness, wrapSub(b, a));
            break;
        default:
            return kBadState;
        }
        // An arrival after the area start adds the gap from the start to the first entry as
        // lateness.
        if (s.presence != kAbsent && d[fFirstEntry] > a)
            addTo(d, fLateness, wrapSub(d[fFirstEntry], a));
        // Every work or break area adds its full length to the scheduled time, whatever the
        // presence.
        addTo(d, fNorm, wrapSub(b, a));
        if (s.keepPlanned) {
            // Planned start keeps the first such area's start (0 means unset); planned end moves
            // to each later area's end.
            if (d[fPlannedStart] == 0)
                d[fPlannedStart] = a;
            d[fPlannedEnd] = b;
        }
        return kOk;
    // Overtime is booked only while present or on business.
    case 4:
        switch (s.presence) {
        case kPresent:
            addTo(d, fOvertime, wrapSub(b, tIn));
            break;
        case kOnBusiness:
            addTo(d, fOvertime, wrapSub(b, tIn));
            addTo(d, fOvertimeBusiness, wrapSub(b, tOut));
            break;
        case kAbsent:
        case kOut:
            break;
        default:
            return kBadState;
        }
        return kOk;
    // The kind has 3 bits, so kinds 5..7 give 64.
    default:
        return kBadState;
    }
}

uint8_t closeAreasThrough(CardState& s, EntryFeed& feed, int32_t minute, int32_t to,
                          ReportSink& sink, bool& periodDone)
{
    return detail::closeAreasThroughWith(s, feed, minute, to, sink, periodDone);
}

uint8_t evaluateEvent(CardState& s, const MergedEvent& ev, ReportSink& sink)
{
    const uint8_t kind = s.current.kind;
    ReportRecord& d = s.day;
    if (ev.reader == 0)
        d[fEdits] = static_cast<int32_t>(static_cast<uint32_t>(d[fEdits]) | (1u << kind));
    if (kind > 4)
        return kBadState;
    if (s.presence > kOnBusiness)
        return kBadState;
    // A deleted event sets bit 8+kind and changes no times or presence.
    if (ev.type == kDeleted) {
        d[fEdits] = static_cast<int32_t>(static_cast<uint32_t>(d[fEdits]) | (1u << (8 + kind)));
        return kOk;
    }
    if (kind == 0)
        return sink.suspect(kEventInUnaccounted, ev);

    const int32_t a = s.current.minute;
    const int32_t t = ev.minute;
    const int32_t tIn = std::max(s.lastEntry.minute, a);
    const int32_t tOut = std::max(s.lastExit.minute, a);
    const bool workOrBreak = kind == 2 || kind == 3;

    switch (ev.type) {
    case kEntry:
        switch (s.presence) {
        // Only a completed day restores absence, so this records the day's first entry.
        case kAbsent:
            s.lastEntry = ev;
            d[fFirstEntry] = t;
            break;
        case kPresent:
            // The earlier lastEntry is kept, so worked time still runs from the first entry.
            if (uint8_t r = sink.suspect(kRepeatedEntry, ev))
                return r;
            break;
        case kOut:
            if (kind == 2)
                addTo(d, fPrivate, wrapSub(t, tOut));
            else if (kind == 3)
                addTo(d, fBreak, wrapSub(t, tOut));
            s.lastEntry = ev;
            break;
        // Example: in a work area, out on business since 600 with lastEntry 500; an entry at 650
        // adds 50 business and 150 worked.
        case kOnBusiness:
            if (workOrBreak) {
                addTo(d, fBusiness, wrapSub(t, tOut));
                addTo(d, fWorked, wrapSub(t, tIn));
            } else if (kind == 4) {
                addTo(d, fOvertimeBusiness, wrapSub(t, tOut));
                addTo(d, fOvertime, wrapSub(t, tIn));
            }
            // Back from business into a private stay, the entry opens nothing.
            if (kind != 1)
                s.lastEntry = ev;
            break;
        }
        s.presence = kPresent;
        return kOk;
    case kExit:
        switch (s.presence) {
        case kAbsent:
            // The exit still sets the last exit minute and presence out, but leaves lastExit
            // unchanged.
            if (uint8_t r = sink.suspect(kNoEntry, ev))
                return r;
            break;
        case kPresent:
            if (workOrBreak)
                addTo(d, fWorked, wrapSub(t, tIn));
            else if (kind == 4)
                addTo(d, fOvertime, wrapSub(t, tIn));
            s.lastExit = ev;
            break;
        default:
            // Already out or on business: lastExit keeps the earlier exit.
            if (uint8_t r = sink.suspect(kRepeatedExit, ev))
                return r;
            break;
        }
        d[fLastExit] = t;
        s.presence = kOut;
        return kOk;
    case kBusinessExit:
        switch (s.presence) {
        case kAbsent:
            if (uint8_t r = sink.suspect(kNoEntry, ev))
                return r;
            break;
        case kPresent:
            s.lastExit = ev;
            break;
        default:
            if (uint8_t r = sink.suspect(kRepeatedExit, ev))
                return r;
            break;
        }
        d[fLastExit] = t;
        s.presence = kOnBusiness;
        // presenceSuspect reports this event as code 5 if the day ends on business.
        s.lastBusiness = ev;
        return kOk;
    default:
        return kBadEventType;
    }
}

uint8_t overtimeSuspect(const CardState& s, ReportSink& sink)
{
    const ReportRecord& d = s.day;
    // The suspect event carries the reference minute and card, with type and reader 0.
    if (d[fOvertime] != 0 && d[fWorked] == 0 && d[fNorm] != 0) {
        MergedEvent ev;
        ev.minute = s.referenceMinute;
        ev.card = s.card;
        return sink.suspect(kOvertimeWithoutWork, ev);
    }
    return kOk;
}

uint8_t presenceSuspect(const CardState& s, ReportSink& sink)
{
    // Ending present gives code 4 with the last entry, ending on business code 5; out or absent
    // gives nothing.
    if (s.presence == kPresent)
        return sink.suspect(kNoExit, s.lastEntry);
    if (s.presence == kOnBusiness)
        return sink.suspect(kNoReturn, s.lastBusiness);
    return kOk;
}

} // namespace velrprt

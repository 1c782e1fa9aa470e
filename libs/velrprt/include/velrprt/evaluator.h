// The day-by-day evaluation of one card's events against its plan entries,
// shared by the personal and the group report.
#pragma once
#include <cstdint>

#include "velrprt/report_record.h"

namespace velrprt {

// One decoded plan entry: an area of `kind` starts at `minute`.
struct PlanEntry {
    int32_t minute = 0;
    uint8_t kind = 0;         // AreaKind: 0 not accounted, 1 private, 2 work, 3 break, 4 overtime
    bool dayStart = false;    // bit 29: opens a plan day
    bool reference = false;   // bit 30: its minute dates the day when its area begins
};

inline PlanEntry decodeEntry(uint32_t raw)
{
    PlanEntry e;
    e.minute = static_cast<int32_t>(raw & 0x3FFFFFFu);
    e.kind = static_cast<uint8_t>((raw >> 26) & 7u);
    e.dayStart = (raw >> 29) & 1u;
    e.reference = (raw >> 30) & 1u;
    return e;
}

// The entries of a plan that have not been read yet.
class EntryFeed {
public:
    virtual ~EntryFeed() = default;
    virtual bool more() const = 0;
    // 0 and the next raw entry, or a result code (1 on a failed read).
    virtual uint8_t read(uint32_t& raw) = 0;
};

enum PresenceState : uint8_t { kAbsent = 0, kPresent = 1, kOut = 2, kOnBusiness = 3 };

// Everything the evaluation keeps about one card.
struct CardState {
    uint16_t card = 0;
    PlanParams params;
    bool keepPlanned = true;  // fields 24 and 25 (the personal report keeps them)
    PlanEntry current;        // the area in force
    PlanEntry next;           // the entry that ends it
    uint8_t presence = kAbsent;
    MergedEvent lastEntry;     // IN
    MergedEvent lastExit;      // OUT: the last exit or business exit made while present
    MergedEvent lastBusiness;  // BUS
    int32_t referenceMinute = 0;
    int32_t firstDayStart = 0;
    ReportRecord day;  // raw values of the day in progress
};

// What the evaluation hands to the report it runs in.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Writes a suspect event record; 0 or 1.
    virtual uint8_t suspect(uint32_t code, const MergedEvent& event) = 0;
    // Completes and books the finished day of `card` (the evaluation then
    // clears the day record and makes the card absent).
    virtual uint8_t completeDay(CardState& card) = 0;
};

// Closes every area of the card that ends at or before `minute`, completing
// the days that end on the way. Sets `periodDone` (and stops) when a day
// starts at or after `to`. 5 when the plan runs out of entries, 64 for an
// area kind above 4, or a result of the feed or the sink.
uint8_t closeAreasThrough(CardState& card, EntryFeed& feed, int32_t minute, int32_t to,
                          ReportSink& sink, bool& periodDone);

// Evaluates one event of the card in its current area: 64 for an area kind
// above 4, 67 for an unknown event type, 1 when a suspect record fails.
uint8_t evaluateEvent(CardState& card, const MergedEvent& event, ReportSink& sink);

// The day-end suspects of a completed day: code 6 (overtime without worked
// time against a norm) and, by the presence state, code 4 or 5.
uint8_t overtimeSuspect(const CardState& card, ReportSink& sink);
uint8_t presenceSuspect(const CardState& card, ReportSink& sink);

} // namespace velrprt

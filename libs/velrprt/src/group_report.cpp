/*
 * Produces a group report with one total record per card, each card following the plan its entry
 * in the card-to-plan table names. addPlan loads a plan's entries whole into memory and sets up
 * every card mapped to that plan index, so all plans must be added before report runs. report
 * makes one pass over the merged events: an event at or past a card's current area end first
 * closes that card's areas through the event's minute, then the event is evaluated for its own
 * card. Suspects are buffered into one .SPC file, days are summed per card, and the totals go to
 * .RPT after the pass.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "close_areas.h"
#include "plan_reader.h"
#include "platform/le.h"
#include "progress_driver.h"
#include "report_files.h"
#include "velrprt/engine.h"

namespace velrprt {

// A card's entries: its plan, held in memory, from a position on.
class PlanList::Feed final : public EntryFeed {
public:
    // Points into the plans_ entry vector, set by addPlan; while null, more() is false.
    const std::vector<uint32_t>* entries = nullptr;
    size_t pos = 0;
    bool more() const override { return entries && pos < entries->size(); }
    uint8_t read(uint32_t& raw) override
    {
        if (!more())
            return kFileError;
        raw = (*entries)[pos++];
        return kOk;
    }
};

struct PlanList::Card {
    CardState state;
    Feed feed;
    // Sum of every completed day of the card, added by Sink::completeDay; written to .RPT only
    // when its fMonth field is non-zero.
    ReportRecord total;
};

// Completes each card's days into its total record; one suspect file for all.
class PlanList::Sink final : public ReportSink {
public:
    platform::File spc;
    std::string pending;
    std::vector<Card>* cards = nullptr;

    // Suspect records go out in blocks; a failed block fails the run as a
    // failed record would (the caller flushes the rest before closing).
    uint8_t suspect(uint32_t code, const MergedEvent& event) override
    {
        pending += SuspectRecord{code, event}.bytes();
        // Writes the buffer once 65536 bytes are pending; kFileError only when that write fails.
        return pending.size() < 65536 || flush() ? kOk : kFileError;
    }
    bool flush()
    {
        if (pending.empty())
            return true;
        const bool ok = writeRecord(spc, pending);
        // Cleared even when the write failed, so those records are never retried by a later flush.
        pending.clear();
        return ok;
    }
    uint8_t completeDay(CardState& s) override
    {
        completeDayFields(s.day, s.params);
        // A failing overtime suspect returns before the day is added to the card's total.
        if (uint8_t r = overtimeSuspect(s, *this))
            return r;
        (*cards)[s.card].total.add(s.day);
        return presenceSuspect(s, *this);
    }
};

PlanList::PlanList(const uint8_t* table) : cards_(kCardPlanTableSize)
{
    if (table)
        std::memcpy(table_.data(), table, table_.size());
    // Card 0 never has a plan; the card loops in addPlan and report start at 1.
    table_[0] = 0;
    for (size_t c = 0; c < cards_.size(); ++c) {
        cards_[c].state.card = static_cast<uint16_t>(c);
        cards_[c].state.keepPlanned = false;
    }
}

PlanList::~PlanList() = default;

uint8_t PlanList::addPlan(const std::string& path, int32_t from, int32_t to)
{
    // Plan indices run up to kMaxPlans inclusive, matching the kMaxPlans + 1 slots of endOfPlan in
    // report.
    if (nextIndex_ > kMaxPlans)
        return kTooManyPlans;
    Plan plan;
    {
        platform::File file;
        PlanFront front;
        if (uint8_t r = openPlan(path, file, front))
            return r;
        plan.params = front.params;
        try {
            plan.entries.resize(static_cast<size_t>(front.entryCount));
        } catch (const std::exception&) {
            return kNoMemory;
        }
        std::string bytes;
        const size_t want = plan.entries.size() * 4;
        try {
            bytes.resize(want);
        } catch (const std::exception&) {
            return kNoMemory;
        }
        if (!file.readExact(bytes.data(), want))
            return kFileError;
        for (size_t i = 0; i < plan.entries.size(); ++i)
            plan.entries[i] = platform::getU32(bytes.data() + 4 * i);
    }

    // Finds the first day-start entry at or after from; first equals the entry count when there is
    // none.
    size_t first = 0;
    while (first < plan.entries.size()) {
        const PlanEntry e = decodeEntry(plan.entries[first]);
        if (e.dayStart && e.minute >= from)
            break;
        ++first;
    }
    // The start needs a following entry to serve as next and must not lie after to; a missing
    // start also fails here, since first + 1 then exceeds the last index.
    if (first + 1 >= plan.entries.size() || decodeEntry(plan.entries[first]).minute > to)
        return kRange;

    const int index = nextIndex_;
    plan.to = to;
    plans_[static_cast<size_t>(index)] = std::move(plan);
    const Plan& p = plans_[static_cast<size_t>(index)];
    const PlanEntry start = decodeEntry(p.entries[first]);
    // Only the cards the table maps to this index are reset to the plan's first day; cards of
    // other plans are untouched.
    for (size_t c = 1; c < kCardPlanTableSize; ++c) {
        if (table_[c] != index)
            continue;
        Card& card = cards_[c];
        CardState& s = card.state;
        s.params = p.params;
        s.day.clear();
        s.day[fDay] = static_cast<int32_t>(c);
        s.day[fMonth] = index;
        s.current = start;
        s.next = decodeEntry(p.entries[first + 1]);
        s.firstDayStart = s.referenceMinute = start.minute;
        s.presence = kAbsent;
        card.feed.entries = &p.entries;
        // current and next already hold entries first and first + 1, so the feed resumes two
        // entries further on.
        card.feed.pos = first + 2;
    }
    earliestFrom_ = std::min(earliestFrom_, from);
    latestTo_ = std::max(latestTo_, to);
    ++nextIndex_;
    return kOk;
}

uint8_t PlanList::report(const std::string& base, const uint8_t* mask,
                         const VelProgress* progressBar, const EventOpener& open)
{
    clearAbort();
    ProgressDriver progress(progressBar);
    progress.start();
    // Progress runs over the widest plan window, e.g. from 1000 to 4000 gives a span of 3000.
    const int64_t span = std::max<int64_t>(static_cast<int64_t>(latestTo_) - earliestFrom_, 1);

    Sink sink;
    sink.cards = &cards_;
    if (!createOutput(base, ".SPC", sink.spc))
        return kFileError;

    const uint8_t noReaders[kReaderMaskSize] = {};
    std::unique_ptr<EventSource> source;
    // A null mask is replaced by a zeroed one; kNoEvents is not an error, and the run goes on with
    // no source and only the final end event.
    uint8_t result = open(earliestFrom_, mask ? mask : noReaders, progressBar, source);
    if (result != kOk && result != kNoEvents) {
        sink.spc.close();
        return result;
    }
    if (result == kNoEvents)
        source.reset();

    int active = 0;
    for (size_t c = 1; c < kCardPlanTableSize; ++c)
        active += table_[c] != 0;

    // Once the source reports kNoEvents it is dropped, and each later call returns a default event
    // at minute kEndOfTime; other failures pass through.
    auto nextEvent = [&](MergedEvent& ev) -> uint8_t {
        if (source) {
            uint8_t r = source->next(ev, earliestFrom_);
            if (r != kNoEvents)
                return r;
            source.reset();
        }
        ev = MergedEvent{};
        ev.minute = kEndOfTime;
        return kOk;
    };

    // The cards waiting for the end of their current area, as sets of cards
    // by the minute of that end. Cards of one plan share their area ends, so
    // there are few such minutes; a card is looked at only when an event
    // reaches its end (closing areas before it would do nothing), and the
    // cards due at one event are taken in ascending card order.
    constexpr size_t kWords = (kCardPlanTableSize + 63) / 64;
    using CardSet = std::array<uint64_t, kWords>;
    struct PendingEnd {
        int32_t minute = 0;
        bool used = false;
        CardSet cards{};
    };
    std::vector<PendingEnd> ends;                    // slots stay where they are
    std::array<size_t, kMaxPlans + 1> endOfPlan{};   // where the plan's last card went
    // Adds card c to the slot for minute. endOfPlan caches the slot the card's plan last used, so
    // cards of one plan with equal ends skip the scan; otherwise the scan takes a used slot with
    // that minute, else the first free one, else a new one. Example: cards 3 and 5 of plan 2
    // ending at 600: card 3 claims slot 0, card 5 finds endOfPlan[2] = 0 at once.
    auto wait = [&](size_t c, int32_t minute) {
        size_t& slot = endOfPlan[table_[c]];
        if (slot >= ends.size() || !ends[slot].used || ends[slot].minute != minute) {
            size_t free = ends.size();
            for (slot = 0; slot < ends.size(); ++slot) {
                if (ends[slot].used && ends[slot].minute == minute)
                    break;
                if (!ends[slot].used && free == ends.size())
                    free = slot;
            }
            if (slot == ends.size()) {
                slot = free;
                if (slot == ends.size())
                    ends.emplace_back();
                ends[slot].minute = minute;
                ends[slot].used = true;
            }
        }
        ends[slot].cards[c / 64] |= uint64_t{1} << (c % 64);
    };
    for (size_t c = 1; c < kCardPlanTableSize; ++c) {
        if (table_[c] != 0)
            wait(c, cards_[c].state.next.minute);
    }
    // INT32_MAX when no slot is in use, so no event triggers any closing.
    auto earliestEnd = [&] {
        int32_t m = std::numeric_limits<int32_t>::max();
        for (const auto& e : ends) {
            if (e.used)
                m = std::min(m, e.minute);
        }
        return m;
    };
    int32_t earliestPendingEnd = earliestEnd();

    result = kOk;
    MergedEvent ev;
    if (uint8_t r = nextEvent(ev))
        result = r;
    while (result == kOk) {
        if ((result = progress.tick(std::max<int64_t>(static_cast<int64_t>(ev.minute) - earliestFrom_, 0),
                                    span)))
            break;
        const bool cardEvent = ev.card >= 1 && ev.card < kCardPlanTableSize;
        // Events of a card before its plan's first day start are dropped before any area closing
        // happens.
        if (cardEvent && ev.minute < cards_[ev.card].state.firstDayStart) {
            result = nextEvent(ev);
            continue;
        }
        // Every slot whose minute has been reached is merged into due and freed before any card
        // closes, so wait may reuse those slots for the cards' next ends.
        if (ev.minute >= earliestPendingEnd) {
            CardSet due{};
            for (auto& e : ends) {
                if (!e.used || e.minute > ev.minute)
                    continue;
                for (size_t w = 0; w < kWords; ++w)
                    due[w] |= e.cards[w];
                e.cards.fill(0);
                e.used = false;
            }
            for (size_t w = 0; w < kWords && result == kOk; ++w) {
                // Takes set bits lowest first, so due cards close in ascending card order; bits &=
                // bits - 1 clears the bit just taken.
                for (uint64_t bits = due[w]; bits != 0; bits &= bits - 1) {
                    const size_t c = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                    Card& card = cards_[c];
                    bool done = false;
                    result = detail::closeAreasThroughWith(card.state, card.feed, ev.minute, plans_[table_[c]].to,
                                                          sink, done);
                    // A finished card leaves the table, so later events for it are neither closed
                    // nor evaluated.
                    if (done) {
                        table_[c] = 0;
                        --active;
                    } else if (result == kOk) {
                        wait(c, card.state.next.minute);
                    }
                    if (result != kOk)
                        break;
                }
            }
            if (result != kOk)
                break;
            earliestPendingEnd = earliestEnd();
        }
        // Checked before evaluation, so the event that finishes the last card is not evaluated.
        if (active == 0)
            break;
        if (cardEvent && table_[ev.card] != 0) {
            if ((result = evaluateEvent(cards_[ev.card].state, ev, sink)))
                break;
        }
        result = nextEvent(ev);
    }

    progress.finish();
    if (result == kNoEvents)
        result = kOk;
    source.reset();
    // Records that could not be written end the run as they would have
    // when written one by one.
    if (!sink.flush())
        result = kFileError;
    sink.spc.close();
    // kRange still writes the totals and is returned after them; any other error returns before
    // .RPT is created.
    if (result != kOk && result != kRange)
        return result;

    platform::File rpt;
    if (!createOutput(base, ".RPT", rpt))
        return kFileError;
    for (size_t c = 1; c < kCardPlanTableSize; ++c) {
        if (cards_[c].total[fMonth] == 0)
            continue;
        if (!writeRecord(rpt, cards_[c].total.bytes()))
            return kFileError;
    }
    return result;
}

} // namespace velrprt

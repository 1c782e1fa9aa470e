#pragma once
// The event stream merge: the events of every selected reader, from a start
// minute on, as one stream in time order, with deletion marks applied.
//
// How to use it
//
//   eventstore::MergeOptions opt;
//   opt.dataDir = ".";                 // folder holding ODCZYTY (the current directory)
//   opt.from = from;                   // files named before `from` are never opened
//   opt.readerMask = mask;             // 251 bytes, reader 0 = manually added events
//   opt.progress = progress;           // pumped while a busy file is waited for
//   opt.aborted = [] { return myAbortFlag; };   // the caller's own abort flag
//   // velevedt's variant: the listing and the priming ignore the abort flag,
//   // and deletion marks are read only when reader 0 is selected.
//   opt.abortDuringOpen = false; opt.marksOnlyWithReader0 = true;
//
//   eventstore::EventMerge merge;
//   uint8_t r = merge.open(opt);       // 0; 65 = no selected file (no events, no error);
//                                      // 1, 2 (a store file of a wrong size), 3, 63
//   MergedEvent ev;
//   while (r == 0 && (r = merge.nextLive(ev, skip)) == 0) { ... use ev ... }
//   // nextLive: 0; 65 when no event is left; 4 when time went backwards; 1 or 63.
//   merge.close();                     // also safe after a failed open; the destructor closes too
//
// Callers that filter events themselves before matching marks (velevedt)
// use nextOrdered() (the next merged event with the order check) and then
// markFor(ev) on the events they keep, instead of nextLive().
//
// Merge order: minute ascending, then reader ascending, then the order of the
// records in the reader's files. A mark deletes the one event equal to it in
// minute, reader, card and type; marks are consumed in one pass in the order
// (minute, reader, card, type), so a mark out of that order deletes nothing.
//
// When an event comes out together with an error (its stream could not be
// refilled), the error is returned and the event must not be used.
//
// A file held by another process is waited for in 100 ms steps on the
// replaceable clock, pumping the progress handle before each check of the
// abort callback; the wait ends only when the file is free or on abort (63).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eventstore/codec.h"
#include "platform/progress.h"

namespace eventstore {

struct MergedEvent {
    int32_t minute = 0;
    uint16_t card = 0;
    uint8_t type = 0;     // 0 entry, 1 exit, 2 business exit (as stored); 255 deleted
    uint8_t reader = 0;   // 0..250
};

struct MergeOptions {
    std::string dataDir = ".";
    int32_t from = 0;
    const uint8_t* readerMask = nullptr;       // 251 bytes; null selects nothing
    const VelProgress* progress = nullptr;
    std::function<bool()> aborted;             // null: never aborted
    bool abortDuringOpen = true;               // the listing and priming look at `aborted`
    bool marksOnlyWithReader0 = false;         // read marks only when mask[0] is set
};

class EventMerge {
public:
    EventMerge();
    ~EventMerge();
    EventMerge(const EventMerge&) = delete;
    EventMerge& operator=(const EventMerge&) = delete;

    uint8_t open(const MergeOptions& options);
    bool hasActiveStreams() const;

    // The next event in merge order, without marks: 0, 65 when no stream is
    // active, 1 or 63 (the event is then not valid), 4 when the stream went
    // back in time.
    uint8_t nextOrdered(MergedEvent& ev);
    // Advances the mark stream past the marks below `ev` and tells whether the
    // loaded mark equals it. 0, or 1/63 from opening or reading a mark file.
    uint8_t markFor(const MergedEvent& ev, bool& deleted);
    // The next event at or after `skip`, its type set to 255 when a mark names it.
    uint8_t nextLive(MergedEvent& ev, int32_t skip);

    void close();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace eventstore

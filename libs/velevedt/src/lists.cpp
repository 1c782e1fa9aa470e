// ZGRE_GetEvents and ZGRE_ExportEvents: one pass over the merged store.
#include <algorithm>
#include <atomic>
#include <functional>
#include <new>

#include "eventstore/clock_gate.h"
#include "eventstore/merge.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/le.h"
#include "velevedt/core.h"

namespace velevedt {

namespace {

std::atomic<bool> g_abort{false};

using eventstore::MergedEvent;

// Output records go through a buffer; a failed write is a file error.
class RecordSink {
public:
    explicit RecordSink(platform::File& f) : file_(f) {}
    bool add(const std::string& rec)
    {
        buffer_ += rec;
        return buffer_.size() < 65536 || flush();
    }
    bool flush()
    {
        if (buffer_.empty())
            return true;
        bool ok = file_.write(buffer_);
        buffer_.clear();
        return ok;
    }

private:
    platform::File& file_;
    std::string buffer_;
};

// What to do with one merged event that passed the order check and is not
// before `from`: return false to leave it out, true to keep it.
using Wanted = std::function<bool(const MergedEvent&)>;
// Turns a kept event (with its deletion state) into an output record; an
// empty string writes nothing.
using Emit = std::function<std::string(const MergedEvent&, bool deleted)>;

uint8_t runPass(const std::string& dataDir, const std::string& outPath, int32_t from, int32_t to,
                const uint8_t* readerMask, const VelProgress* progress, const Wanted& wanted,
                const Emit& emit)
{
    const int64_t span = to == from ? 1 : static_cast<int64_t>(to) - from;

    platform::File out = platform::File::open(outPath, platform::Access::Write, platform::Share::None,
                                              platform::Disposition::CreateAlways);
    if (!out.isOpen())
        return eventstore::kFileError;

    clearAbort();
    platform::progressRange(progress, 0, 100);
    platform::progressPosition(progress, 0);
    platform::progressPump(progress);

    RecordSink sink(out);
    uint8_t result = eventstore::kOk;
    try {
        eventstore::MergeOptions opt;
        opt.dataDir = dataDir;
        opt.from = from;
        opt.readerMask = readerMask;
        opt.progress = progress;
        opt.aborted = abortRequested;
        opt.abortDuringOpen = false;
        opt.marksOnlyWithReader0 = true;

        eventstore::EventMerge merge;
        result = merge.open(opt);
        uint64_t deadline = platform::tickMs() + 100;
        eventstore::ClockGate clockGate;   // the clock is read only on some events
        MergedEvent ev;
        while (result == eventstore::kOk) {
            result = merge.nextOrdered(ev);
            if (result != eventstore::kOk)
                break;
            if (clockGate.reached(deadline)) {
                int64_t pos = (static_cast<int64_t>(ev.minute) - from) * 100 / span;
                platform::progressPosition(progress, static_cast<int32_t>(std::clamp<int64_t>(pos, 0, 100)));
                platform::progressPump(progress);
                deadline = platform::tickMs() + 100;
                if (abortRequested()) {
                    result = eventstore::kAborted;
                    break;
                }
            }
            // The merge runs in minute order: nothing after `to` can follow.
            if (ev.minute > to)
                break;
            if (ev.minute < from || !wanted(ev))
                continue;
            bool deleted = false;
            result = merge.markFor(ev, deleted);
            if (result != eventstore::kOk)
                break;
            std::string rec = emit(ev, deleted);
            if (!rec.empty() && !sink.add(rec))
                result = eventstore::kFileError;
        }
    } catch (const std::bad_alloc&) {
        result = eventstore::kNoMemory;
    }
    if (result == eventstore::kNoEvents)
        result = eventstore::kOk;

    platform::progressPosition(progress, 100);
    platform::progressPump(progress);
    // Buffered records were due on disk before whatever ended the pass, so a
    // failed flush is the run's first fault whatever the result so far.
    if (!sink.flush())
        result = eventstore::kFileError;
    out.close();
    return result;
}

bool selectedReader(const uint8_t* mask, uint8_t reader)
{
    return reader <= eventstore::kMaxReader && mask[reader] != 0;
}

} // namespace

void requestAbort() { g_abort = true; }
void clearAbort() { g_abort = false; }
bool abortRequested() { return g_abort; }

uint8_t getEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to,
                  int32_t card, const uint8_t* readerMask, const VelProgress* progress)
{
    if (!readerMask)
        return eventstore::kBadStructure;
    return runPass(
        dataDir, base + ".EVL", from, to, readerMask, progress,
        [&](const MergedEvent& ev) { return ev.card == card && selectedReader(readerMask, ev.reader); },
        [](const MergedEvent& ev, bool deleted) {
            std::string rec;
            platform::putI32(rec, ev.minute);
            platform::putU8(rec, ev.reader == 0 ? 2 : (deleted ? 1 : 0));
            platform::putU8(rec, ev.reader);
            platform::putU8(rec, ev.type);
            platform::putU8(rec, 0);
            return rec;
        });
}

uint8_t exportEvents(const std::string& dataDir, const std::string& file, int32_t from, int32_t to,
                     const uint8_t* cardMask, const uint8_t* readerMask, const VelProgress* progress)
{
    if (!cardMask || !readerMask)
        return eventstore::kBadStructure;
    return runPass(
        dataDir, file, from, to, readerMask, progress,
        [&](const MergedEvent& ev) {
            return ev.card < eventstore::kCardMaskSize && cardMask[ev.card] != 0 &&
                   selectedReader(readerMask, ev.reader);
        },
        [](const MergedEvent& ev, bool deleted) {
            std::string rec;
            if (deleted)
                return rec;
            platform::putI32(rec, ev.minute);
            platform::putU16(rec, ev.card);
            platform::putU8(rec, ev.type);
            platform::putU8(rec, ev.reader);
            return rec;
        });
}

} // namespace velevedt

#include "eventstore/merge.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "eventstore/store.h"
#include "platform/paths.h"

namespace eventstore {

namespace {

// A stream's place in the merge: its head's minute above its index, so the
// smallest key is the smallest minute and, among equal minutes, the smallest
// reader (streams are in ascending reader order). A used-up stream's key is
// above every other.
constexpr uint64_t kNoHead = std::numeric_limits<uint64_t>::max();
inline uint64_t headKey(int32_t minute, size_t index)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(minute)) << 32) | index;
}

struct Stream {
    int reader = 0;
    std::vector<std::string> files;   // ascending name minute
    size_t nextFile = 0;
    RecordReader records{kEventRecordSize};
    MergedEvent head;
    bool active = false;
};

} // namespace

struct EventMerge::State {
    MergeOptions opt;
    std::string dir;
    WaitPolicy wait;
    std::vector<Stream> streams;      // ascending reader
    // headKey of each stream's head, kNoHead once the stream is used up:
    // the merge picks its next event from this compact copy.
    std::vector<uint64_t> heads;
    size_t active = 0;
    int32_t lastMinute = 0;

    std::vector<std::string> markFiles;   // ascending name minute
    size_t nextMarkFile = 0;
    RecordReader marks{kDeletionMarkSize};
    bool markLoaded = false;
    DeletionMark mark;

    bool aborted() const { return opt.aborted && opt.aborted(); }

    uint8_t take(size_t index, MergedEvent& ev);
    uint8_t refillTaken(size_t index);
    uint8_t takeOrdered(MergedEvent& ev);

    uint8_t openNext(RecordReader& reader, const std::vector<std::string>& files, size_t& next)
    {
        reader.close();
        if (next >= files.size())
            return kEndOfList;
        const std::string path = platform::joinPath(dir, files[next]);
        ++next;
        // Store files are only read here, under a shared lock.
        platform::File f;
        int64_t size = -1;
        uint8_t r = openForReadingWaiting(f, path, wait, size);
        if (r != kOk)
            return r;
        return reader.attachAtStart(std::move(f), size);
    }

    // Loads the stream's next record into its head, moving on to its next
    // file when one is used up. 66 when the reader has nothing left.
    uint8_t refill(Stream& s)
    {
        for (;;) {
            if (s.records.isOpen()) {
                const unsigned char* rec = nullptr;
                uint8_t r = s.records.next(rec);
                if (r == kOk) {
                    EventRecord e = decodeEventRecord(rec);
                    s.head = MergedEvent{e.minute, e.card, e.type, static_cast<uint8_t>(s.reader)};
                    return kOk;
                }
                if (r != kEndOfList)
                    return r;
            }
            uint8_t r = openNext(s.records, s.files, s.nextFile);
            if (r != kOk)
                return r;
        }
    }

    uint8_t readMark()
    {
        for (;;) {
            if (marks.isOpen()) {
                const unsigned char* rec = nullptr;
                uint8_t r = marks.next(rec);
                if (r == kOk) {
                    mark = decodeDeletionMark(rec);
                    markLoaded = true;
                    return kOk;
                }
                if (r != kEndOfList)
                    return r;
            }
            uint8_t r = openNext(marks, markFiles, nextMarkFile);
            if (r == kEndOfList) {
                markLoaded = false;
                markFiles.clear();
                markFiles.shrink_to_fit();
                nextMarkFile = 0;
            }
            if (r != kOk)
                return r;
        }
    }

    uint8_t openStreams(const MergeOptions& o)
    {
        opt = o;
        dir = storeDir(opt.dataDir);
        wait = WaitPolicy{opt.progress, opt.aborted, 100, 0};
        auto selected = [&](int reader) {
            return opt.readerMask && reader >= 0 && reader <= kMaxReader && opt.readerMask[reader] != 0;
        };
        const bool abortChecks = opt.abortDuringOpen && static_cast<bool>(opt.aborted);

        struct Pair {
            int reader;
            int32_t minute;
            std::string name;
        };
        std::vector<Pair> pairs;
        // A listed file of the period takes part unless it is empty; one of a
        // wrong size fails the whole merge.
        auto take = [&](const std::string& name, const StoreName& parsed, uint64_t size) -> uint8_t {
            if (size != 0 && parsed.nameMinute >= opt.from && selected(parsed.reader)) {
                if (size > kMaxStoreFileSize || size % kEventRecordSize != 0)
                    return kBadStructure;
                pairs.push_back(Pair{parsed.reader, parsed.nameMinute, name});
            }
            return kOk;
        };

        // The folder is read once, for event and mark files alike; names
        // before `from` are dropped as they are read.
        StoreFolder folder(dir, opt.from);
        if (abortChecks && aborted()) {
            // An abort asked for before the listing ends it at its first
            // file, unless that file already fails it: go through every
            // event file in name order, as a full listing does.
            auto found = listStoreFiles(dir, StoreFileKind::Event);
            if (found.empty())
                return kNoEvents;
            for (auto& f : found) {
                if (uint8_t r = take(f.name, f.parsed, f.size))
                    return r;
                if (aborted())
                    return kAborted;
            }
        } else {
            // Only files named at or after `from` of a selected reader can
            // take part, so only those are looked at (no stat for the rest
            // of the history); the abort flag, when asked for, after each
            // of them in name order.
            std::vector<const StoreFolder::Entry*> names;
            for (const auto& e : folder.entries()) {
                if (e.parsed.kind == StoreFileKind::Event && e.parsed.nameMinute >= opt.from &&
                    selected(e.parsed.reader))
                    names.push_back(&e);
            }
            if (abortChecks)
                std::sort(names.begin(), names.end(),
                          [](const StoreFolder::Entry* a, const StoreFolder::Entry* b) { return a->name < b->name; });
            for (const auto* e : names) {
                uint64_t size = 0;
                if (folder.regularFileSize(e->name, size)) {
                    if (uint8_t r = take(e->name, e->parsed, size))
                        return r;
                }
                if (abortChecks && aborted())
                    return kAborted;
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            if (a.reader != b.reader)
                return a.reader < b.reader;
            if (a.minute != b.minute)
                return a.minute < b.minute;
            return a.name < b.name;
        });
        for (auto& p : pairs) {
            if (streams.empty() || streams.back().reader != p.reader) {
                streams.emplace_back();
                streams.back().reader = p.reader;
            }
            streams.back().files.push_back(std::move(p.name));
        }
        if (streams.empty())
            return kNoEvents;
        heads.assign(streams.size(), kNoHead);

        if (!opt.marksOnlyWithReader0 || selected(0)) {
            struct MarkName {
                int32_t minute;
                std::string name;
            };
            std::vector<MarkName> names;
            for (const auto& e : folder.entries()) {
                if (e.parsed.kind != StoreFileKind::Mark || e.parsed.nameMinute < opt.from)
                    continue;
                uint64_t size = 0;
                if (!folder.regularFileSize(e.name, size) || size == 0)
                    continue;
                if (size > kMaxStoreFileSize || size % kDeletionMarkSize != 0)
                    return kBadStructure;
                names.push_back(MarkName{e.parsed.nameMinute, e.name});
            }
            std::sort(names.begin(), names.end(), [](const MarkName& a, const MarkName& b) {
                return a.minute != b.minute ? a.minute < b.minute : a.name < b.name;
            });
            for (auto& n : names)
                markFiles.push_back(std::move(n.name));
        }

        for (size_t i = 0; i < streams.size(); ++i) {
            Stream& s = streams[i];
            if (opt.abortDuringOpen && aborted())
                return kAborted;
            uint8_t r = refill(s);
            if (r == kEndOfList)
                continue;   // its files were emptied since the listing
            if (r != kOk)
                return r;
            s.active = true;
            heads[i] = headKey(s.head.minute, i);
            ++active;
        }

        if (!markFiles.empty()) {
            uint8_t r = readMark();
            if (r != kOk && r != kEndOfList)
                return r;
        }
        return kOk;
    }
};

EventMerge::EventMerge() = default;
EventMerge::~EventMerge() { close(); }

uint8_t EventMerge::open(const MergeOptions& options)
{
    close();
    try {
        s_ = std::make_unique<State>();
        return s_->openStreams(options);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

bool EventMerge::hasActiveStreams() const { return s_ && s_->active > 0; }

namespace {

// The stream whose head comes next: the smallest key, that is the earliest
// minute, of the smallest reader among equal minutes. Keys are unique, so
// the minimum needs no tie rule and compiles to branch-free selects; four
// running minima keep them out of one long dependency chain.
inline size_t nextStream(const std::vector<uint64_t>& keys)
{
    const uint64_t* heads = keys.data();
    const size_t n = keys.size();
    uint64_t m0 = heads[0], m1 = kNoHead, m2 = kNoHead, m3 = kNoHead;
    size_t i = 1;
    for (; i + 4 <= n; i += 4) {
        m0 = heads[i] < m0 ? heads[i] : m0;
        m1 = heads[i + 1] < m1 ? heads[i + 1] : m1;
        m2 = heads[i + 2] < m2 ? heads[i + 2] : m2;
        m3 = heads[i + 3] < m3 ? heads[i + 3] : m3;
    }
    for (; i < n; ++i)
        m0 = heads[i] < m0 ? heads[i] : m0;
    m0 = m1 < m0 ? m1 : m0;
    m2 = m3 < m2 ? m3 : m2;
    return static_cast<size_t>((m2 < m0 ? m2 : m0) & 0xFFFFFFFFu);
}

} // namespace

// Hands out the head of stream `index` and loads its next record. The
// record usually waits in the stream's buffer; reading on, moving to the
// next file and the end of the stream take the general path.
inline uint8_t EventMerge::State::take(size_t index, MergedEvent& ev)
{
    Stream& s = streams[index];
    ev = s.head;
    if (s.records.isOpen() && s.records.hasBuffered()) {
        const unsigned char* rec = nullptr;
        s.records.next(rec);
        const EventRecord e = decodeEventRecord(rec);
        s.head = MergedEvent{e.minute, e.card, e.type, static_cast<uint8_t>(s.reader)};
        heads[index] = headKey(e.minute, index);
        return kOk;
    }
    return refillTaken(index);
}

uint8_t EventMerge::State::refillTaken(size_t index)
{
    Stream& s = streams[index];
    uint8_t r;
    try {
        r = refill(s);
    } catch (const std::bad_alloc&) {
        r = kNoMemory;
    }
    if (r == kEndOfList) {
        s.active = false;
        s.records.close();
        heads[index] = kNoHead;
        --active;
        r = kOk;
    } else {
        heads[index] = headKey(s.head.minute, index);
    }
    return r;
}

inline uint8_t EventMerge::State::takeOrdered(MergedEvent& ev)
{
    if (active == 0)
        return kNoEvents;
    if (uint8_t r = take(nextStream(heads), ev))
        return r;
    if (ev.minute < lastMinute)
        return kOutOfOrder;
    lastMinute = ev.minute;
    return kOk;
}

uint8_t EventMerge::nextOrdered(MergedEvent& ev)
{
    if (!s_)
        return kNoEvents;
    return s_->takeOrdered(ev);
}

uint8_t EventMerge::markFor(const MergedEvent& ev, bool& deleted)
{
    deleted = false;
    if (!s_)
        return kOk;
    State& s = *s_;
    // Marks are in minute order first: a mark of a later minute neither
    // passes nor deletes this event.
    if (!s.markLoaded || s.mark.event.minute > ev.minute)
        return kOk;
    const DeletionMark probe{EventRecord{ev.minute, ev.card, ev.type}, ev.reader};
    while (s.markLoaded && compareMarkOrder(s.mark, probe) < 0) {
        uint8_t r;
        try {
            r = s.readMark();
        } catch (const std::bad_alloc&) {
            r = kNoMemory;
        }
        if (r == kEndOfList)
            break;
        if (r != kOk)
            return r;
    }
    deleted = s.markLoaded && compareMarkOrder(s.mark, probe) == 0;
    return kOk;
}

uint8_t EventMerge::nextLive(MergedEvent& ev, int32_t skip)
{
    if (!s_)
        return kNoEvents;
    do {
        uint8_t r = s_->takeOrdered(ev);
        if (r != kOk)
            return r;
    } while (ev.minute < skip);
    // Most events lie before the loaded mark's minute (or no mark is left).
    if (!s_->markLoaded || s_->mark.event.minute > ev.minute)
        return kOk;
    bool deleted = false;
    if (uint8_t r = markFor(ev, deleted); r != kOk)
        return r;
    if (deleted)
        ev.type = kDeletedType;
    return kOk;
}

void EventMerge::close()
{
    s_.reset();
}

} // namespace eventstore

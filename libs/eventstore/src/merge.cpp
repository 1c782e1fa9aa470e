#include "eventstore/merge.h"

#include <algorithm>
#include <new>
#include <vector>

#include "eventstore/store.h"
#include "platform/paths.h"

namespace eventstore {

namespace {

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
    size_t active = 0;
    int32_t lastMinute = 0;

    std::vector<std::string> markFiles;   // ascending name minute
    size_t nextMarkFile = 0;
    RecordReader marks{kDeletionMarkSize};
    bool markLoaded = false;
    DeletionMark mark;

    bool aborted() const { return opt.aborted && opt.aborted(); }

    uint8_t openNext(RecordReader& reader, const std::vector<std::string>& files, size_t& next)
    {
        reader.close();
        if (next >= files.size())
            return kEndOfList;
        const std::string path = platform::joinPath(dir, files[next]);
        ++next;
        platform::File f;
        uint8_t r = openWaiting(f, path, platform::Access::Read, platform::Share::Read,
                                platform::Disposition::OpenExisting, wait);
        if (r != kOk)
            return r;
        return reader.attach(std::move(f));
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

        auto found = listStoreFiles(dir, StoreFileKind::Event);
        if (found.empty())
            return kNoEvents;

        struct Pair {
            int reader;
            int32_t minute;
            std::string name;
        };
        std::vector<Pair> pairs;
        for (auto& f : found) {
            if (f.size != 0 && f.parsed.nameMinute >= opt.from && selected(f.parsed.reader)) {
                if (f.size > kMaxStoreFileSize || f.size % kEventRecordSize != 0)
                    return kBadStructure;
                pairs.push_back(Pair{f.parsed.reader, f.parsed.nameMinute, std::move(f.name)});
            }
            if (opt.abortDuringOpen && aborted())
                return kAborted;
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

        if (!opt.marksOnlyWithReader0 || selected(0)) {
            struct MarkName {
                int32_t minute;
                std::string name;
            };
            std::vector<MarkName> names;
            for (auto& f : listStoreFiles(dir, StoreFileKind::Mark)) {
                if (f.size == 0 || f.parsed.nameMinute < opt.from)
                    continue;
                if (f.size > kMaxStoreFileSize || f.size % kDeletionMarkSize != 0)
                    return kBadStructure;
                names.push_back(MarkName{f.parsed.nameMinute, std::move(f.name)});
            }
            std::sort(names.begin(), names.end(), [](const MarkName& a, const MarkName& b) {
                return a.minute != b.minute ? a.minute < b.minute : a.name < b.name;
            });
            for (auto& n : names)
                markFiles.push_back(std::move(n.name));
        }

        for (auto& s : streams) {
            if (opt.abortDuringOpen && aborted())
                return kAborted;
            uint8_t r = refill(s);
            if (r == kEndOfList)
                continue;   // its files were emptied since the listing
            if (r != kOk)
                return r;
            s.active = true;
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

uint8_t EventMerge::nextMerged(MergedEvent& ev)
{
    if (!hasActiveStreams())
        return kNoEvents;
    Stream* best = nullptr;
    for (auto& s : s_->streams) {
        // Streams are in ascending reader order, so a strict comparison keeps
        // the smallest reader among equal minutes.
        if (s.active && (!best || s.head.minute < best->head.minute))
            best = &s;
    }
    ev = best->head;
    uint8_t r;
    try {
        r = s_->refill(*best);
    } catch (const std::bad_alloc&) {
        r = kNoMemory;
    }
    if (r == kEndOfList) {
        best->active = false;
        best->records.close();
        --s_->active;
        r = kOk;
    }
    return r;
}

uint8_t EventMerge::nextOrdered(MergedEvent& ev)
{
    uint8_t r = nextMerged(ev);
    if (r != kOk)
        return r;
    if (ev.minute < s_->lastMinute)
        return kOutOfOrder;
    s_->lastMinute = ev.minute;
    return kOk;
}

uint8_t EventMerge::markFor(const MergedEvent& ev, bool& deleted)
{
    deleted = false;
    if (!s_)
        return kOk;
    State& s = *s_;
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
    do {
        uint8_t r = nextOrdered(ev);
        if (r != kOk)
            return r;
    } while (ev.minute < skip);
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

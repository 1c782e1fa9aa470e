// Readout files into the event store and the presence cache.
//
// Files of the store are never rewritten in place: the new content goes to a
// temporary name in the same folder and is renamed over the old file while
// we hold the old one exclusively, so a failure leaves the old file whole and
// a reader never sees half a file.
#include "velcomm/convert.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "eventstore/codec.h"
#include "eventstore/store.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "velcomm/readout_file.h"

namespace velcomm {

namespace {

using eventstore::EventRecord;
using eventstore::PresenceCache;
using platform::Access;
using platform::Disposition;
using platform::File;
using platform::FileError;
using platform::Share;

constexpr uint8_t kOk = 0;
constexpr uint8_t kFileError = 1;
constexpr uint8_t kNoMemory = 3;
constexpr uint8_t kBadFile = 13;

constexpr int32_t kConvertRangeMax = 201;
constexpr int32_t kCacheRangeMax = 100;
constexpr int32_t kFinalPosition = 201;
constexpr int32_t kMergeBase = 101;
constexpr uint64_t kProgressIntervalMs = 100;

// Drives the caller's bar: range and position 0 at once, then a new position
// and a pump at most every 100 ms.
class ProgressDriver {
public:
    ProgressDriver(const VelProgress* bar, int32_t maximum) : bar_(bar)
    {
        platform::progressRange(bar_, 0, maximum);
        show(0);
        deadline_ = platform::tickMs() + kProgressIntervalMs;
    }

    // One step of the work; `position` is asked only when the deadline has passed.
    template <typename Position>
    void step(Position position)
    {
        if (platform::tickMs() <= deadline_)
            return;
        show(position());
        deadline_ = platform::tickMs() + kProgressIntervalMs;
    }

    void show(int64_t position)
    {
        platform::progressPosition(bar_, static_cast<int32_t>(position));
        platform::progressPump(bar_);
    }

private:
    const VelProgress* bar_;
    uint64_t deadline_ = 0;
};

bool lessEvent(const EventRecord& a, const EventRecord& b)
{
    return eventstore::compareEventOrder(a, b) < 0;
}

bool sameEvent(const EventRecord& a, const EventRecord& b)
{
    return eventstore::compareEventOrder(a, b) == 0;
}

// The latest event of every card among a readout's lines. Lines update an
// entry only with a strictly later minute, so of several lines with the
// latest minute the first one counts; applied to a cache afterwards this
// gives the same entries as updating the cache line by line.
class CacheUpdates {
public:
    void offer(uint32_t card, int32_t minute, uint8_t type, uint8_t reader)
    {
        if (card < 1 || card > static_cast<uint32_t>(eventstore::kPresenceCards))
            return;
        Slot& s = slots_[card - 1];
        if (!s.set || minute > s.minute) {
            s = Slot{true, minute, type, reader};
        }
    }

    void applyTo(PresenceCache& cache) const
    {
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            auto& e = cache.entries[i];
            if (s.set && s.minute > e.minute) {
                e.minute = s.minute;
                e.type = s.type;
                e.reader = s.reader;
            }
        }
    }

private:
    struct Slot {
        bool set = false;
        int32_t minute = 0;
        uint8_t type = 0;
        uint8_t reader = 0;
    };
    std::array<Slot, eventstore::kPresenceCards> slots_{};
};

enum class CacheRead { Ok, Short };

// A cache file of exactly 7992 bytes is taken whole; any other size counts as
// empty. A short read leaves the image empty and says so.
CacheRead readCache(File& f, PresenceCache& cache)
{
    cache = PresenceCache{};
    if (f.size() != static_cast<int64_t>(eventstore::kPresenceCacheSize))
        return CacheRead::Ok;
    std::string bytes;
    if (!eventstore::readWhole(f, bytes) || bytes.size() != eventstore::kPresenceCacheSize)
        return CacheRead::Short;
    cache = PresenceCache::parse(bytes);
    return CacheRead::Ok;
}

std::string cachePath()
{
    return platform::resolvePath(eventstore::kPresenceCachePath);
}

// Opens `path` not shared, creating it empty when it is missing; `created`
// tells which. A file replaced by another writer meanwhile shows as a
// sharing violation.
File openForReplace(const std::string& path, bool& created, FileError& error)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        File f = File::open(path, Access::ReadWrite, Share::None, Disposition::CreateNew, &error);
        if (f.isOpen()) {
            created = true;
            return f;
        }
        if (error != FileError::Exists)
            return {};
        f = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &error);
        if (f.isOpen()) {
            created = false;
            return f;
        }
        if (error != FileError::NotFound)
            return {};
    }
    return {};
}

// Replaces the content of the file held in `held` (open, not shared). Every
// writer of these files holds them so: a temporary of it is a leftover.
bool replaceHeld(const File& held, std::string_view data)
{
    return held.stillAtPath() && platform::rewriteFile(held.path(), data, nullptr, platform::Leftovers::Any);
}

// Removes an empty file we created ourselves and could not fill.
void discardCreated(File& f)
{
    if (f.stillAtPath())
        ::unlink(f.path().c_str());
    f.close();
}

// Writes the cache with this readout's updates. The cache is read again
// under the exclusive lock, so an update another process made meanwhile is
// kept. `retries`: further attempts, 100 ms apart, while another process
// holds it. Returns 0 or 1.
uint8_t writeCache(const CacheUpdates& updates, int retries, bool shortReadFails)
{
    const std::string path = cachePath();
    bool created = false;
    FileError err = FileError::None;
    File f;
    for (int attempt = 0;; ++attempt) {
        f = openForReplace(path, created, err);
        if (f.isOpen())
            break;
        if (err != FileError::SharingViolation || attempt >= retries)
            return kFileError;
        platform::sleepMs(kCacheRetryMs);
    }
    PresenceCache cache;
    if (!created && readCache(f, cache) == CacheRead::Short && shortReadFails)
        return kFileError;
    updates.applyTo(cache);
    if (!replaceHeld(f, cache.serialize())) {
        if (created)
            discardCreated(f);
        return kFileError;
    }
    return kOk;
}

struct ListedFile {
    int32_t nameMinute = 0;
    std::string path;
};

class Converter {
public:
    explicit Converter(const VelProgress* bar) : progress_(bar, kConvertRangeMax) {}

    uint8_t run(const std::string& readoutPath)
    {
        if (uint8_t r = readTable(readoutPath))
            return r;
        if (table_.empty()) {
            // Every line was skipped: nothing to store.
            progress_.show(kFinalPosition);
            return kOk;
        }
        std::vector<ListedFile> files;
        if (uint8_t r = listFiles(files))
            return r;
        progress_.show(100);

        size_t f = 0;
        while (next_ < table_.size() && f < files.size()) {
            while (f < files.size() && files[f].nameMinute < table_[next_].minute)
                ++f;
            if (f == files.size())
                break;
            if (uint8_t r = mergeInto(files[f]))
                return r;
            ++f;
        }
        progress_.show(mergePosition());
        if (next_ < table_.size()) {
            if (uint8_t r = writeTail())
                return r;
        }
        // A cache that cannot be replaced is left as it is; the events are stored.
        writeCache(updates_, 0, false);
        progress_.show(kFinalPosition);
        return kOk;
    }

private:
    int64_t mergePosition() const
    {
        return static_cast<int64_t>(next_ * 100 / table_.size()) + kMergeBase;
    }

    uint8_t readTable(const std::string& readoutPath)
    {
        readout::Reader in;
        if (uint8_t r = in.open(platform::resolvePath(readoutPath)))
            return r;
        const uint64_t n = in.lines();
        try {
            table_.reserve(n);
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        } catch (const std::length_error&) {
            return kNoMemory;
        }
        bool readerFixed = false;
        for (uint64_t i = 0; i < n; ++i) {
            progress_.step([&] { return static_cast<int64_t>((i + 1) * 100 / n); });
            readout::Line line;
            switch (in.next(line)) {
            case readout::Reader::Next::Line:
                break;
            case readout::Reader::Next::Bad:
                return kBadFile;
            default:
                return kFileError;
            }
            // The first line with a non-zero reader (its low 8 bits) fixes the
            // reader; every later line must name exactly that one.
            if (!readerFixed) {
                if ((line.reader & 0xFF) != 0) {
                    reader_ = line.reader & 0xFF;
                    readerFixed = true;
                }
            } else if (line.reader != reader_) {
                return kFileError;
            }
            const auto minute = readout::storableMinute(line);
            if (!minute)
                continue;  // kept in the readout, never stored
            const uint8_t type = readout::eventType(line.type);
            table_.push_back(EventRecord{*minute, static_cast<uint16_t>(line.card), type});
            updates_.offer(line.card, *minute, type, static_cast<uint8_t>(line.reader & 0xFF));
        }
        in.close();
        std::sort(table_.begin(), table_.end(), lessEvent);
        table_.erase(std::unique(table_.begin(), table_.end(), sameEvent), table_.end());
        return kOk;
    }

    // The reader's files that may receive events: every file of the store
    // named at or after the earliest event, in name order.
    uint8_t listFiles(std::vector<ListedFile>& out)
    {
        dir_ = eventstore::storeDir(".");
        const int32_t first = table_.front().minute;
        for (const auto& f : eventstore::listStoreFiles(dir_, eventstore::StoreFileKind::Event,
                                                        static_cast<int>(reader_))) {
            if (f.size == 0 || f.parsed.nameMinute < first)
                continue;
            if (f.size > eventstore::kMaxStoreFileSize || f.size % eventstore::kEventRecordSize != 0)
                return kBadFile;
            out.push_back(ListedFile{f.parsed.nameMinute, platform::joinPath(dir_, f.name)});
        }
        std::stable_sort(out.begin(), out.end(), [](const ListedFile& a, const ListedFile& b) {
            return a.nameMinute < b.nameMinute;
        });
        return kOk;
    }

    // Merges the entries up to the file's name minute into one event file:
    // an entry equal to a record is dropped, any other goes before the first
    // record that is not smaller. The name, not the last record, bounds the
    // file: a manual edit may remove a file's last record and keep its name,
    // and an event between the two belongs here, since the reader's next
    // file only begins after this name.
    uint8_t mergeInto(const ListedFile& file)
    {
        FileError err = FileError::None;
        File f = File::open(file.path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &err);
        if (!f.isOpen())
            return kFileError;
        const int64_t size = f.size();
        if (size < 0)
            return kFileError;
        const auto usize = static_cast<uint64_t>(size);
        if (usize == 0 || usize > eventstore::kMaxStoreFileSize ||
            usize % eventstore::kEventRecordSize != 0)
            return kBadFile;  // changed since the listing
        std::string old;
        std::string merged;
        try {
            if (!eventstore::readWhole(f, old) || old.size() != usize)
                return kFileError;
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        }
        const int32_t limit = file.nameMinute;
        const auto end = std::upper_bound(
            table_.begin() + static_cast<std::ptrdiff_t>(next_), table_.end(), limit,
            [](int32_t m, const EventRecord& e) { return m < e.minute; });
        const auto count = static_cast<size_t>(end - table_.begin()) - next_;
        try {
            merged.reserve(old.size() + count * eventstore::kEventRecordSize);
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        }
        size_t p = 0;
        while (next_ < table_.size() && table_[next_].minute <= limit) {
            const EventRecord& e = table_[next_];
            while (p < old.size() && lessEvent(eventstore::decodeEventRecord(old, p), e)) {
                merged.append(old, p, eventstore::kEventRecordSize);
                p += eventstore::kEventRecordSize;
            }
            progress_.step([&] { return mergePosition(); });
            if (p >= old.size() || !sameEvent(eventstore::decodeEventRecord(old, p), e))
                eventstore::appendEventRecord(merged, e);
            ++next_;
        }
        merged.append(old, p, std::string::npos);
        return replaceHeld(f, merged) ? kOk : kFileError;
    }

    // The entries after every file of the reader go into one new file named
    // after the latest of them.
    uint8_t writeTail()
    {
        std::string data;
        try {
            data.reserve((table_.size() - next_) * eventstore::kEventRecordSize);
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        }
        for (; next_ < table_.size(); ++next_) {
            progress_.step([&] { return mergePosition(); });
            eventstore::appendEventRecord(data, table_[next_]);
        }
        const std::string path = platform::joinPath(
            dir_, eventstore::eventFileName(table_.back().minute, static_cast<int>(reader_)));
        bool created = false;
        FileError err = FileError::None;
        File f = openForReplace(path, created, err);
        if (!f.isOpen())
            return kFileError;
        if (!created) {
            // Only an empty leftover may be replaced. A file of records under
            // this name ends before its name says (a damaged store); its
            // records are never overwritten.
            const int64_t size = f.size();
            if (size < 0)
                return kFileError;
            if (size != 0)
                return kBadFile;
        }
        if (!replaceHeld(f, data)) {
            if (created)
                discardCreated(f);
            return kFileError;
        }
        return kOk;
    }

    ProgressDriver progress_;
    std::vector<EventRecord> table_;
    CacheUpdates updates_;
    uint32_t reader_ = 0;
    size_t next_ = 0;  // the first entry not yet placed
    std::string dir_;
};

} // namespace

uint8_t convertData(const std::string& readoutPath, const VelProgress* progress)
{
    try {
        Converter c(progress);
        return c.run(readoutPath);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

uint8_t actCache(const std::string& readoutPath, const VelProgress* progress)
{
    try {
        ProgressDriver bar(progress, kCacheRangeMax);
        {
            // A cache of the right size that cannot be read whole is an error
            // before anything else is done.
            File f = File::open(cachePath(), Access::Read, Share::Read, Disposition::OpenExisting);
            PresenceCache ignored;
            if (f.isOpen() && readCache(f, ignored) == CacheRead::Short)
                return kFileError;
        }
        readout::Reader in;
        if (uint8_t r = in.open(platform::resolvePath(readoutPath)))
            return r;
        const uint64_t n = in.lines();
        CacheUpdates updates;
        for (uint64_t i = 0; i < n; ++i) {
            bar.step([&] { return static_cast<int64_t>((i + 1) * 100 / n); });
            readout::Line line;
            if (in.next(line) != readout::Reader::Next::Line)
                break;  // a bad or short line ends the reading; the lines before count
            const auto minute = readout::storableMinute(line);
            if (!minute)
                continue;
            updates.offer(line.card, *minute, readout::eventType(line.type),
                          static_cast<uint8_t>(line.reader & 0xFF));
        }
        in.close();
        if (uint8_t r = writeCache(updates, kCacheWriteRetries, true))
            return r;
        bar.show(kFinalPosition);
        return kOk;
    } catch (const std::bad_alloc&) {
        return kFileError;
    }
}

} // namespace velcomm

// ZGRE_AddEvents and ZGRE_DelEvents: replace one card's manual events (the
// reader 0 event files) or deletion marks (the mark files) of a period.
//
// The input is checked whole before anything is touched. Each store file is
// then locked exclusively, its new content built by merging the kept old
// records with the new ones in the file's full order, and written by a
// temporary file renamed over it (never cut in place); a file whose content
// does not change is left alone. Records later than every file go into one
// new file named after the last of them.
#include <algorithm>
#include <new>
#include <vector>

#include <unistd.h>

#include "eventstore/codec.h"
#include "eventstore/store.h"
#include "platform/file.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "velevedt/core.h"

namespace velevedt {

namespace {

using eventstore::DeletionMark;
using eventstore::EventRecord;

constexpr size_t kInputRecordSize = 8;

struct Kind {
    eventstore::StoreFileKind storeKind;
    size_t recordSize;
    const char* inputExtension;
    const char* workName;
};

const Kind kManual{eventstore::StoreFileKind::Event, eventstore::kEventRecordSize, ".ADD", "ADDEVENT.TMP"};
const Kind kMarks{eventstore::StoreFileKind::Mark, eventstore::kDeletionMarkSize, ".DEL", "DELEVENT.TMP"};

// A record of either kind; for manual events the reader is always 0, which
// makes the mark order (minute, reader, card, type) the event file order.
struct Rec {
    DeletionMark m;
    std::string_view raw;   // the old record's own bytes, written back unchanged
};

bool before(const Rec& a, const Rec& b) { return eventstore::compareMarkOrder(a.m, b.m) < 0; }

std::string encodeNew(const Kind& kind, const DeletionMark& m)
{
    std::string out;
    if (kind.storeKind == eventstore::StoreFileKind::Mark)
        eventstore::appendDeletionMark(out, m);
    else
        eventstore::appendEventRecord(out, m.event);
    return out;
}

// Reads and checks <base>.ADD / <base>.DEL. 0, 1 (cannot be read) or 2 (a
// record outside the period, of a bad type or reader, or out of order).
uint8_t readInput(const Kind& kind, const std::string& base, int32_t from, int32_t to, int32_t card,
                  std::vector<DeletionMark>& out)
{
    const std::string path = platform::resolvePath(base + kind.inputExtension);
    platform::File f = platform::File::open(path, platform::Access::Read, platform::Share::Read,
                                            platform::Disposition::OpenExisting);
    std::string bytes;
    if (!f.isOpen() || !f.readAll(bytes))
        return eventstore::kFileError;
    f.close();

    const bool marks = kind.storeKind == eventstore::StoreFileKind::Mark;
    const size_t n = bytes.size() / kInputRecordSize;   // a partial tail is ignored
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char* p = bytes.data() + i * kInputRecordSize;
        const int32_t minute = platform::getI32(p);
        const uint8_t type = platform::getU8(p + 4) & 3;
        const uint8_t reader = marks ? platform::getU8(p + 5) : 0;
        if (minute < from || minute > to || minute < 1 || minute > eventstore::kMaxMinute)
            return eventstore::kBadStructure;
        if (type > 2 || reader > eventstore::kMaxReader)
            return eventstore::kBadStructure;
        if (!out.empty()) {
            const DeletionMark& last = out.back();
            if (minute < last.event.minute || (minute == last.event.minute && reader < last.reader))
                return eventstore::kBadStructure;
        }
        out.push_back(DeletionMark{EventRecord{minute, static_cast<uint16_t>(card), type}, reader});
    }
    // Ties of the allowed order are put in order by type; a record given
    // twice is stored once.
    std::stable_sort(out.begin(), out.end(), [](const DeletionMark& a, const DeletionMark& b) {
        return eventstore::compareMarkOrder(a, b) < 0;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const DeletionMark& a, const DeletionMark& b) {
                              return eventstore::compareMarkOrder(a, b) == 0;
                          }),
              out.end());
    return eventstore::kOk;
}

// Writes the records left after every existing file into one new file,
// named after the last of them, by way of the work name.
uint8_t writeNewFile(const Kind& kind, const std::string& dir, const std::string& content, int32_t lastMinute)
{
    const std::string work = platform::resolvePath(platform::joinPath(dir, kind.workName));
    const std::string target = platform::resolvePath(platform::joinPath(
        dir, kind.storeKind == eventstore::StoreFileKind::Mark ? eventstore::markFileName(lastMinute)
                                                               : eventstore::eventFileName(lastMinute, 0, true)));
    platform::File f = platform::File::open(work, platform::Access::Write, platform::Share::None,
                                            platform::Disposition::CreateAlways);
    if (!f.isOpen())
        return eventstore::kFileError;
    bool ok = f.write(content) && f.sync();
    f.close();
    if (ok)
        ok = platform::moveNoReplace(work, target);
    if (!ok) {
        ::unlink(work.c_str());
        return eventstore::kFileError;
    }
    return eventstore::kOk;
}

uint8_t replaceCardRecords(const Kind& kind, const std::string& dataDir, const std::string& base, int32_t from,
                           int32_t to, int32_t card)
{
    if (card < 0 || card > 1023)
        return eventstore::kBadStructure;

    const std::string dir = eventstore::storeDir(dataDir);
    const bool marks = kind.storeKind == eventstore::StoreFileKind::Mark;

    // The files that can hold records of the period: named at or after `from`.
    std::vector<eventstore::StoreFile> files;
    for (auto& f : eventstore::listStoreFiles(dir, kind.storeKind, marks ? std::nullopt : std::optional<int>(0))) {
        if (f.parsed.nameMinute < from)
            continue;
        if (f.size > eventstore::kMaxStoreFileSize || f.size % kind.recordSize != 0)
            return eventstore::kBadStructure;
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.parsed.nameMinute != b.parsed.nameMinute ? a.parsed.nameMinute < b.parsed.nameMinute
                                                          : a.name < b.name;
    });

    std::vector<DeletionMark> input;
    if (uint8_t r = readInput(kind, base, from, to, card, input); r != eventstore::kOk)
        return r;

    size_t next = 0;   // the first new record not yet placed
    const eventstore::WaitPolicy wait{};   // no pump, no abort, no limit
    for (const auto& sf : files) {
        const std::string path = platform::joinPath(dir, sf.name);
        platform::File f;
        if (eventstore::openWaiting(f, path, platform::Access::ReadWrite, platform::Share::None,
                                    platform::Disposition::OpenExisting, wait) != eventstore::kOk)
            return eventstore::kFileError;
        std::string old;
        if (!eventstore::readWhole(f, old))
            return eventstore::kFileError;
        if (old.size() % kind.recordSize != 0)
            return eventstore::kBadStructure;

        std::string fresh;
        fresh.reserve(old.size() + (input.size() - next) * kind.recordSize);
        for (size_t off = 0; off < old.size(); off += kind.recordSize) {
            Rec o;
            if (marks)
                o.m = eventstore::decodeDeletionMark(old, off);
            else
                o.m.event = eventstore::decodeEventRecord(old, off);
            o.raw = std::string_view(old).substr(off, kind.recordSize);
            if (o.m.event.card == card && o.m.event.minute >= from && o.m.event.minute <= to)
                continue;   // replaced by the input
            while (next < input.size() && before(Rec{input[next], {}}, o))
                fresh += encodeNew(kind, input[next++]);
            fresh += o.raw;
        }
        while (next < input.size() && input[next].event.minute <= sf.parsed.nameMinute)
            fresh += encodeNew(kind, input[next++]);

        // Held not shared, as every writer of a store file holds it.
        if (fresh != old && !platform::rewriteFile(f.path(), fresh, nullptr, platform::Leftovers::Any))
            return eventstore::kFileError;
    }

    if (next < input.size()) {
        std::string rest;
        for (size_t i = next; i < input.size(); ++i)
            rest += encodeNew(kind, input[i]);
        return writeNewFile(kind, dir, rest, input.back().event.minute);
    }
    return eventstore::kOk;
}

uint8_t guarded(const Kind& kind, const std::string& dataDir, const std::string& base, int32_t from, int32_t to,
                int32_t card)
{
    try {
        return replaceCardRecords(kind, dataDir, base, from, to, card);
    } catch (const std::bad_alloc&) {
        return eventstore::kNoMemory;
    }
}

} // namespace

uint8_t addEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to, int32_t card)
{
    return guarded(kManual, dataDir, base, from, to, card);
}

uint8_t delEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to, int32_t card)
{
    return guarded(kMarks, dataDir, base, from, to, card);
}

} // namespace velevedt

#pragma once
// The event store's binary formats and file names.
//
//   EventRecord   5 bytes: uint32 LE (bits 0-25 minute, 26-27 type, 28-29 zero,
//                 30-31 card bits 8-9) + card bits 0-7.
//   DeletionMark  6 bytes: the EventRecord of the deleted event + its reader.
//   EventFile     ODCZYTY/<7 hex digits of the last minute>0.<2 hex digits of the reader>1
//                 (reader 0, ".001", holds the manually added events).
//   Mark file     ODCZYTY/<7 hex digits of the last minute>0.002
//   PresenceCache MISC/OBECNOSC.CCH, 999 entries of 8 bytes.
//
// Records are read and written field by field; nothing here touches a file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eventstore {

// Result codes the store code hands out (the libraries' common table).
enum Result : uint8_t {
    kOk = 0,
    kFileError = 1,
    kBadStructure = 2,  // a store file of a wrong size; bad input
    kNoMemory = 3,
    kOutOfOrder = 4,
    kAborted = 63,
    kNoEvents = 65,     // internal: no (more) events
    kEndOfList = 66,    // internal: end of a file's records or of a file list
};

constexpr int32_t kMaxMinute = 0x3FFFFFF;   // 26 bits
constexpr size_t kEventRecordSize = 5;
constexpr size_t kDeletionMarkSize = 6;
constexpr int kMaxReader = 250;
constexpr int kReaderMaskSize = 251;        // readers 0..250, 0 = manual events
constexpr int kCardMaskSize = 1000;         // cards 0..999
constexpr uint8_t kDeletedType = 255;       // MergedEvent::type of an event a mark names
constexpr uint64_t kMaxStoreFileSize = 0xFFFFFFFFull;  // 4 GiB and more is damage

struct EventRecord {
    int32_t minute = 0;   // 0..0x3FFFFFF
    uint16_t card = 0;    // 0..1023
    uint8_t type = 0;     // as decoded: bits 26-29 (0..15); 0 entry, 1 exit, 2 business exit
};

struct DeletionMark {
    EventRecord event;
    uint8_t reader = 0;
};

// Encoding keeps the low 26 bits of the minute, the low 2 bits of the type and
// the low 10 bits of the card, exactly as the record has room for them.
void appendEventRecord(std::string& out, const EventRecord& r);
void appendDeletionMark(std::string& out, const DeletionMark& m);
// Decoding takes the type from bits 26-29, so a damaged record's stray bits
// show as a type of 4..15 instead of vanishing.
// (Inline: the merge decodes every event of a report.)
inline EventRecord decodeEventRecord(const unsigned char* p)
{
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    EventRecord r;
    r.minute = static_cast<int32_t>(v & 0x3FFFFFFu);
    r.type = static_cast<uint8_t>((v >> 26) & 15u);
    r.card = static_cast<uint16_t>(p[4] + 256u * ((v >> 30) & 3u));
    return r;
}
DeletionMark decodeDeletionMark(const unsigned char* p);
inline EventRecord decodeEventRecord(std::string_view bytes, size_t offset)
{
    return decodeEventRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}
inline DeletionMark decodeDeletionMark(std::string_view bytes, size_t offset)
{
    return decodeDeletionMark(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

// Whole files' contents, record after record (fixtures and writers).
std::string encodeEventRecords(const std::vector<EventRecord>& records);
std::string encodeDeletionMarks(const std::vector<DeletionMark>& marks);

// Order of an EventFile: minute, card, type.
int compareEventOrder(const EventRecord& a, const EventRecord& b);
// Order of the mark chain (the order the merge consumes marks): minute, reader, card, type.
int compareMarkOrder(const DeletionMark& a, const DeletionMark& b);

// ---- File names -------------------------------------------------------------

// "0012AB30.051" for minute 0x12AB3 and reader 5; lower-case hex digits when asked.
std::string eventFileName(int32_t nameMinute, int reader, bool lowerCase = false);
// "012ADB80.002" for minute 1224120.
std::string markFileName(int32_t nameMinute, bool lowerCase = false);

// Directory patterns (case-insensitive wildcard, see platform/paths.h).
inline constexpr std::string_view kEventFilePattern = "???????0.??1";
inline constexpr std::string_view kMarkFilePattern = "???????0.002";
std::string eventFilePatternOf(int reader);   // "???????0.051" for reader 5

enum class StoreFileKind { Event, Mark };

// A name of the store: eight hexadecimal digits whose last is 0, a dot and
// three hexadecimal digits; the name minute is the first seven digits and
// must lie in 1..0x3FFFFFF. Event files end in digit 1 (reader = first two
// extension digits), mark files are ".002". Anything else is no store file.
struct StoreName {
    StoreFileKind kind = StoreFileKind::Event;
    int32_t nameMinute = 0;
    int reader = 0;        // event files: 0..255; marks: 0
};
std::optional<StoreName> parseStoreName(std::string_view name);

// ---- Presence cache ---------------------------------------------------------

constexpr int kPresenceCards = 999;
constexpr size_t kPresenceEntrySize = 8;
constexpr size_t kPresenceCacheSize = kPresenceCards * kPresenceEntrySize;  // 7992
inline constexpr std::string_view kPresenceCachePath = "MISC/OBECNOSC.CCH";

struct PresenceEntry {
    int32_t minute = 0;   // the card's latest event; 0 in an empty entry
    uint8_t type = 0;
    uint8_t reader = 0;
    uint8_t extra[2] = {0, 0};   // kept as read
};

struct PresenceCache {
    std::array<PresenceEntry, kPresenceCards> entries{};   // entries[c - 1] is card c

    PresenceEntry& card(int c) { return entries[static_cast<size_t>(c - 1)]; }
    const PresenceEntry& card(int c) const { return entries[static_cast<size_t>(c - 1)]; }

    // A file of any size but 7992 bytes counts as empty.
    static PresenceCache parse(std::string_view bytes);
    std::string serialize() const;
};

} // namespace eventstore

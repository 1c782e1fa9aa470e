#pragma once
// The work plan file (.PLN): its in-memory image, the writer and the strict
// reader. Widget-free; used by the plan editor, the reporting program and by
// tests that need real plan files.
//
// Layout (little-endian, int32 unless noted), n = per-day bytes, days = range:
//   0   entryOffset          written as -1 first, patched when entries are done
//   4   parameterLength (12), correction, allowedBreak, normCorrection
//   20  scheduleLength = 88 + n
//   24  formatMark (-88; |mark| 84 means no dayStart field)
//   28  scheduleTable        5 rows x 7 int16
//   98  scheduleMark (u8), 99 planFlags (u8)
//   100 firstDay, 104 lastDay, 108 dayStart
//   112 per-day bytes (n)
//   daySectionLength = 8 + 4 * days, firstDayMinute, day table (days), planEnd
//   entries (PlanEntry, 4 bytes each) to the end of the file

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace planfile {

enum class PlanKind : uint8_t {
    Presence = 0,  // "Bez planu pracy": one area per day from a fixed start of day
    Schedule = 1,  // seven day schedules, one assigned to every day
};

// How the minutes of an area count.
enum class AreaKind : uint8_t {
    NotAccounted = 0,
    PrivateStay = 1,
    Work = 2,
    Break = 3,
    Overtime = 4,
};

// The area's name as messages about areas use it, with its leading and
// trailing space (" pracy "). Values outside 0..4 give an empty text.
std::string_view areaKindText(AreaKind kind);

constexpr int32_t kMinuteMask = 0x03FFFFFF;  // the 26 bits a plan keeps of a minute
constexpr int32_t kMaxDay = 18500;           // last day number a schedule plan may cover
constexpr int32_t kMinutesPerDay = 1440;
constexpr int32_t kFormatMark = -88;
constexpr int32_t kFormatMarkNoDayStart = -84;

// One 32-bit entry: an area starts at `minute` and lasts until the next one.
struct PlanEntry {
    int32_t minute = 0;           // MinuteTime; only the low 26 bits are stored
    AreaKind area = AreaKind::NotAccounted;
    bool dayStart = false;        // bit 29: opens a plan day (and closes a schedule plan)
    bool earlyWorkStart = false;  // bit 30: work start of a day opened by an earlier-entry window

    uint32_t encode() const;
    static PlanEntry decode(uint32_t raw);
    bool operator==(const PlanEntry&) const = default;
};

struct PlanParameters {
    int32_t correction = 0;      // added to the counted time of every day
    int32_t allowedBreak = 0;    // break minutes per day not counted as excess
    int32_t normCorrection = 0;  // added to the scheduled work of every day
    bool operator==(const PlanParameters&) const = default;
};

// scheduleTable rows.
enum ScheduleRow { kRowWorkFrom = 0, kRowWorkTo = 1, kRowBreakFrom = 2, kRowBreakTo = 3, kRowWindows = 4 };
// Columns of the windows row.
enum WindowColumn { kEarlierEntry = 0, kMaxOvertime = 1, kMaxBreak = 2, kLaterExit = 3 };
using ScheduleTable = std::array<std::array<int16_t, 7>, 5>;

// The file as it stands, field by field. Lengths and entryOffset are not kept:
// the writer derives them, the reader checks them.
struct PlanFile {
    PlanParameters params;
    int32_t formatMark = kFormatMark;  // -88 (or +-84: no dayStart field)
    ScheduleTable scheduleTable{};
    uint8_t scheduleMark = 0;
    uint8_t planFlags = 0;             // bit 0 PlanKind, bit 1 days off included
    int32_t firstDay = 0;              // schedule plans only; 0 in presence plans
    int32_t lastDay = 0;
    int32_t dayStart = 0;              // presence plans: start of day, minutes after midnight
    std::vector<uint8_t> perDay;       // schedule: index per day; presence: 7 weekday flags
    int32_t firstDayMinute = 0;
    std::vector<int32_t> dayTable;     // minute of each day's day-start entry (26 bits)
    int32_t planEnd = 0;
    std::vector<PlanEntry> entries;

    PlanKind kind() const { return (planFlags & 1) ? PlanKind::Schedule : PlanKind::Presence; }
    bool daysOffIncluded() const { return (planFlags & 2) != 0; }
    // The range as the day table gives it (any kind).
    int32_t days() const { return static_cast<int32_t>(dayTable.size()); }
    int32_t rangeFirstDay() const { return firstDayMinute / kMinutesPerDay; }
    int32_t rangeLastDay() const { return rangeFirstDay() + days() - 1; }

    bool operator==(const PlanFile&) const = default;
};

// The bytes of a plan file, laid out as above; entryOffset is written as -1
// and patched once the entries are complete. Writes what it is given.
std::string encodePlanFile(const PlanFile& plan);

enum class ReadError {
    None,
    FileOpen,            // the file could not be read
    Truncated,           // a field or section runs past the end of the file
    NotCurrentFormat,    // formatMark is neither +-88 nor +-84 (older format)
    BadLength,           // a section length is negative or does not fit its contents
    SectionGap,          // entryOffset is not the end of the day table section
    EntryArea,           // entry area empty or not a whole number of entries
    BadRange,            // schedule plan header outside 0 <= firstDay <= lastDay <= 18500
    RangeMismatch,       // per-day bytes or day table do not match the range
    BadScheduleIndex,    // a per-day schedule index outside 0..6
    DayTableOrder,       // day table values not strictly increasing
    EntryOrder,          // entry minutes not strictly increasing
    BadEntry,            // an entry with AreaKind 5..7 or bit 31 set
    DayStartMissing,     // a day table value (or a schedule plan's planEnd) names no day-start entry
};

struct ReadResult {
    ReadError error = ReadError::None;
    std::string message;  // what is wrong and where, for logs and test output
    PlanFile plan;        // valid only when ok()
    bool ok() const { return error == ReadError::None; }
};

// Strict reader: refuses any file that breaks the format's invariants and
// never reads past the end of the bytes it is given.
ReadResult decodePlanFile(std::string_view bytes);
ReadResult readPlanFile(const std::filesystem::path& path);

// Writes the encoded plan to `path` (replacing a file there). False with a
// message in *error on failure.
bool writePlanFile(const std::filesystem::path& path, const PlanFile& plan,
                   std::string* error = nullptr);

} // namespace planfile

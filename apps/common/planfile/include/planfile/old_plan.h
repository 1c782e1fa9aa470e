#pragma once
// The older plan file layout (program versions up to 1.04), still read by the
// plan editor and the reporting program; nothing writes it.
//
//   0   the first section as in the current format (entryOffset, 12, the
//       three parameters)
//   20  OldPlanHeader, 54 bytes on disk:
//       +0  length of the rest of the section (not used)
//       +4  work from, +12 work to, +20 break from, +28 break to of day
//           schedules 0..3, +36 the four plan windows: 4 x int16 each
//       +44 a byte nobody reads, +45 flags (bit 0 PlanKind, bit 1 days off
//           included), +46 first day, +50 last day (int32)
//   74  per-day bytes: a schedule plan's index per day (0..3, 4 the free
//       schedule), a presence plan's seven weekday flags (4 = day off)
//   then the day table and the entries, reached through the section lengths
//
// The writers of those versions kept the header as one record whose memory
// form held two alignment bytes after the flags; they never reached the disk.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace planfile {

constexpr int kOldHeaderOffset = 20;
constexpr int kOldHeaderSize = 54;
constexpr int kOldPerDayOffset = kOldHeaderOffset + kOldHeaderSize;  // 74
constexpr uint8_t kOldDayOff = 4;       // a presence plan's weekday flag for a day off
constexpr uint8_t kOldFreeSchedule = 4;  // a schedule plan's day byte for the free schedule; above it: damaged

struct OldPlanHeader {
    int32_t restLength = 0;
    std::array<int16_t, 4> workFrom{};
    std::array<int16_t, 4> workTo{};
    std::array<int16_t, 4> breakFrom{};
    std::array<int16_t, 4> breakTo{};
    std::array<int16_t, 4> windows{};  // the four plan windows, as row 4 of the current table
    uint8_t unused = 0;
    uint8_t flags = 0;
    int32_t firstDay = 0;
    int32_t lastDay = 0;

    bool scheduleKind() const { return (flags & 1) != 0; }
    bool daysOffIncluded() const { return (flags & 2) != 0; }
};

// The header from a whole file's bytes; nothing when the file ends inside it.
std::optional<OldPlanHeader> decodeOldPlanHeader(std::string_view fileBytes);

} // namespace planfile

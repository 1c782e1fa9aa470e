/*
 * Encodes and decodes the binary plan file: little-endian sections followed by packed 32-bit
 * entries. The header holds the entry offset and a parameter block. The schedule section holds the
 * format mark, schedule table, marks, day range, optional dayStart, and then one byte per day or
 * per weekday. The day section holds firstDayMinute, the day table and planEnd, and entries fill
 * the rest of the file. encodePlanFile patches the entry offset in last, decodePlanFile checks
 * every length, range and ordering rule before returning a plan, and the read and write functions
 * wrap both around whole-file I/O.
 */
#include <planfile/plan_file.h>

#include <platform/file.h>
#include <platform/le.h>

#include <algorithm>
#include <cstdlib>

namespace planfile {

namespace {

// Entry bits above the 26-bit minute: area kind in bits 26..28, then the day-start and early-work
// flags. Bit 31 must stay clear.
constexpr uint32_t kBitDayStart = 1u << 29;
constexpr uint32_t kBitEarlyWork = 1u << 30;
constexpr uint32_t kBit31 = 1u << 31;
constexpr int kFixedLength = 88;          // formatMark .. dayStart
// Length of the fixed part when dayStart is left out, chosen by a format mark of plus or minus 84.
constexpr int kFixedLengthNoDayStart = 84;

// Either sign of the mark counts, and any mark other than ±84 gives the full length.
// decodePlanFile refuses other marks before relying on this.
int fixedLengthOf(int32_t formatMark)
{
    return std::abs(formatMark) == kFixedLengthNoDayStart ? kFixedLengthNoDayStart : kFixedLength;
}

ReadResult fail(ReadError error, std::string message)
{
    ReadResult r;
    r.error = error;
    r.message = std::move(message);
    return r;
}

std::string at(int64_t offset)
{
    return " (offset " + std::to_string(offset) + ")";
}

} // namespace

// Each text has a space on both sides, so overlapMessage joins it without adding its own. A kind
// outside the five gives an empty view.
std::string_view areaKindText(AreaKind kind)
{
    switch (kind) {
    case AreaKind::NotAccounted: return " nie rozliczany ";
    case AreaKind::PrivateStay: return " przebywania prywatnego ";
    case AreaKind::Work: return " pracy ";
    case AreaKind::Break: return " przerwy ";
    case AreaKind::Overtime: return " nadgodzin ";
    }
    return {};
}

// Packs the masked minute into bits 0..25 and the area into 26..28. Bit 31 is never set, matching
// what decodePlanFile accepts.
uint32_t PlanEntry::encode() const
{
    uint32_t raw = static_cast<uint32_t>(minute) & static_cast<uint32_t>(kMinuteMask);
    raw |= (static_cast<uint32_t>(area) & 7u) << 26;
    if (dayStart)
        raw |= kBitDayStart;
    if (earlyWorkStart)
        raw |= kBitEarlyWork;
    return raw;
}

// Unpacks without checks; decodePlanFile rejects bit 31 and area kinds above 4 before calling it.
PlanEntry PlanEntry::decode(uint32_t raw)
{
    PlanEntry e;
    e.minute = static_cast<int32_t>(raw & static_cast<uint32_t>(kMinuteMask));
    e.area = static_cast<AreaKind>((raw >> 26) & 7u);
    e.dayStart = (raw & kBitDayStart) != 0;
    e.earlyWorkStart = (raw & kBitEarlyWork) != 0;
    return e;
}

// Sections are written in file order, and each length field counts the bytes after itself. E.g.
// the schedule length is the fixed part plus one byte per perDay entry, and the day section length
// is 8 + 4 per day.
std::string encodePlanFile(const PlanFile& plan)
{
    using namespace platform;
    std::string out;
    // The entry offset is known only once the entries are in: a file cut
    // short before then carries -1 and no reader takes it for a plan.
    putI32(out, -1);
    // The parameter block is always written as exactly three 32-bit values.
    putI32(out, 12);
    putI32(out, plan.params.correction);
    putI32(out, plan.params.allowedBreak);
    putI32(out, plan.params.normCorrection);

    const int fixed = fixedLengthOf(plan.formatMark);
    putI32(out, fixed + static_cast<int32_t>(plan.perDay.size()));
    putI32(out, plan.formatMark);
    for (const auto& row : plan.scheduleTable)
        for (int16_t cell : row)
            putI16(out, cell);
    putU8(out, plan.scheduleMark);
    putU8(out, plan.planFlags);
    putI32(out, plan.firstDay);
    putI32(out, plan.lastDay);
    // A ±84 mark drops dayStart, keeping the schedule length written above in step.
    if (fixed == kFixedLength)
        putI32(out, plan.dayStart);
    for (uint8_t b : plan.perDay)
        putU8(out, b);

    // Counts firstDayMinute, the table and planEnd: 8 bytes plus 4 per day.
    putI32(out, 8 + 4 * static_cast<int32_t>(plan.dayTable.size()));
    putI32(out, plan.firstDayMinute);
    for (int32_t v : plan.dayTable)
        putI32(out, v);
    putI32(out, plan.planEnd);

    // Entries start right after planEnd, and decodePlanFile requires the stored offset to be
    // exactly this.
    const auto entryOffset = static_cast<int32_t>(out.size());
    for (const PlanEntry& e : plan.entries)
        putU32(out, e.encode());
    setI32(out.data(), entryOffset);
    return out;
}

// Reads the sections in order and refuses at the first broken rule. A returned plan therefore has
// consistent lengths, a matching range, a rising day table and rising entries, and a day-start
// entry at every day table minute.
ReadResult decodePlanFile(std::string_view bytes)
{
    platform::LeReader r(bytes);
    const auto size = static_cast<int64_t>(bytes.size());
    PlanFile p;

    const int32_t entryOffset = r.i32();
    const int32_t paramLength = r.i32();
    // The reader's ok() is taken here, and after each group of reads below, as the sign of a file
    // cut short.
    if (!r.ok())
        return fail(ReadError::Truncated, "file too short for its header (" + std::to_string(size) + " bytes)");
    if (paramLength < 0)
        return fail(ReadError::BadLength, "negative parameter length " + std::to_string(paramLength) + at(4));
    if (8 + static_cast<int64_t>(paramLength) > size)
        return fail(ReadError::Truncated, "parameter block runs past the end" + at(4));
    // Only the first three values of the block are defined.
    const int32_t paramsRead = paramLength < 12 ? paramLength : 12;
    // A shorter block leaves the missing values at their defaults: a length of 8 reads only
    // correction and allowed break.
    if (paramsRead >= 4) p.params.correction = r.i32();
    if (paramsRead >= 8) p.params.allowedBreak = r.i32();
    if (paramsRead >= 12) p.params.normCorrection = r.i32();

    const int64_t scheduleAt = 8 + static_cast<int64_t>(paramLength);
    // Seeking skips any bytes of a parameter block longer than 12.
    r.seek(static_cast<size_t>(scheduleAt));
    const int32_t scheduleLength = r.i32();
    p.formatMark = r.i32();
    if (!r.ok())
        return fail(ReadError::Truncated, "file ends before the format mark" + at(scheduleAt));
    // Widened before abs, so the most negative int32 is not negated in 32 bits.
    const int64_t absMark = std::abs(static_cast<int64_t>(p.formatMark));
    if (absMark != kFixedLength && absMark != kFixedLengthNoDayStart)
        return fail(ReadError::NotCurrentFormat,
                    "format mark " + std::to_string(p.formatMark) + " is not of this format" + at(scheduleAt + 4));
    const int fixed = fixedLengthOf(p.formatMark);
    // The length counts from the format mark on, so it must cover at least the fixed part; the
    // rest are per-day bytes.
    if (scheduleLength < fixed)
        return fail(ReadError::BadLength, "schedule section length " + std::to_string(scheduleLength) +
                                              " shorter than its fixed part " + std::to_string(fixed) + at(scheduleAt));
    // The 4 is the length field itself.
    const int64_t daySectionAt = scheduleAt + 4 + scheduleLength;
    if (daySectionAt > size)
        return fail(ReadError::Truncated, "schedule section runs past the end" + at(scheduleAt));

    for (auto& row : p.scheduleTable)
        for (int16_t& cell : row)
            cell = r.i16();
    p.scheduleMark = r.u8();
    p.planFlags = r.u8();
    p.firstDay = r.i32();
    p.lastDay = r.i32();
    if (fixed == kFixedLength)
        p.dayStart = r.i32();
    // After the fixed fields the reader stands at the per-day bytes, and after them at
    // daySectionAt, so no seek is needed.
    const int32_t n = scheduleLength - fixed;
    const std::string_view perDay = r.bytes(static_cast<size_t>(n));
    if (!r.ok())
        return fail(ReadError::Truncated, "schedule section runs past the end" + at(scheduleAt));
    p.perDay.assign(perDay.begin(), perDay.end());

    // kind() decides what the per-day bytes mean: one schedule index per day for a schedule plan,
    // or seven weekday flags for a presence plan.
    const bool schedule = p.kind() == PlanKind::Schedule;
    if (schedule) {
        if (p.firstDay < 0 || p.firstDay > p.lastDay || p.lastDay > kMaxDay)
            return fail(ReadError::BadRange, "schedule plan range " + std::to_string(p.firstDay) + ".." +
                                                 std::to_string(p.lastDay) + " outside 0.." + std::to_string(kMaxDay));
        const int64_t days = static_cast<int64_t>(p.lastDay) - p.firstDay + 1;
        if (n != days)
            return fail(ReadError::RangeMismatch, std::to_string(n) + " per-day bytes for a range of " +
                                                      std::to_string(days) + " days");
        for (int32_t i = 0; i < n; ++i)
            if (p.perDay[static_cast<size_t>(i)] > 6)
                return fail(ReadError::BadScheduleIndex,
                            "day " + std::to_string(p.firstDay + i) + " has schedule index " +
                                std::to_string(p.perDay[static_cast<size_t>(i)]) +
                                at(scheduleAt + 4 + fixed + i));
    } else if (n != 7) {
        return fail(ReadError::RangeMismatch, "presence plan with " + std::to_string(n) + " weekday flags instead of 7");
    }

    const int32_t daySectionLength = r.i32();
    if (!r.ok())
        return fail(ReadError::Truncated, "file ends before the day table" + at(daySectionAt));
    // At least 12 bytes means at least one day, and the rest must come in whole 32-bit values.
    if (daySectionLength < 12 || (daySectionLength - 8) % 4 != 0)
        return fail(ReadError::BadLength,
                    "day table section length " + std::to_string(daySectionLength) + " is not 8 + 4 x days" + at(daySectionAt));
    const int64_t daySectionEnd = daySectionAt + 4 + daySectionLength;
    if (daySectionEnd > size)
        return fail(ReadError::Truncated, "day table section runs past the end" + at(daySectionAt));
    const int32_t days = (daySectionLength - 8) / 4;
    p.firstDayMinute = r.i32();
    p.dayTable.resize(static_cast<size_t>(days));
    for (int32_t& v : p.dayTable)
        v = r.i32();
    p.planEnd = r.i32();
    if (!r.ok())
        return fail(ReadError::Truncated, "day table section runs past the end" + at(daySectionAt));
    // Only a schedule plan ties the day table to its range; for a presence plan the day count is
    // not compared.
    if (schedule && (days != n || static_cast<int64_t>(p.firstDayMinute) != static_cast<int64_t>(p.firstDay) * kMinutesPerDay))
        return fail(ReadError::RangeMismatch, "day table of " + std::to_string(days) + " days from minute " +
                                                  std::to_string(p.firstDayMinute) + " does not match the range " +
                                                  std::to_string(p.firstDay) + ".." + std::to_string(p.lastDay));
    // Strictly rising, so equal starts are refused too.
    for (size_t i = 1; i < p.dayTable.size(); ++i)
        if (p.dayTable[i] <= p.dayTable[i - 1])
            return fail(ReadError::DayTableOrder, "day table value " + std::to_string(p.dayTable[i]) + " of day index " +
                                                      std::to_string(i) + " does not follow " +
                                                      std::to_string(p.dayTable[i - 1]));

    // An offset of -1, left by a write cut short before the patch, fails here.
    if (entryOffset != daySectionEnd)
        return fail(ReadError::SectionGap, "entry offset " + std::to_string(entryOffset) +
                                               " is not the end of the day table " + std::to_string(daySectionEnd));
    // Every byte after the day section belongs to entries, so the file must end on an entry
    // boundary and hold at least one entry.
    const int64_t entryBytes = size - daySectionEnd;
    if (entryBytes <= 0 || entryBytes % 4 != 0)
        return fail(ReadError::EntryArea, "entry area of " + std::to_string(entryBytes) +
                                              " bytes is not a positive multiple of 4" + at(daySectionEnd));
    p.entries.reserve(static_cast<size_t>(entryBytes / 4));
    for (int64_t i = 0; i < entryBytes / 4; ++i) {
        const uint32_t raw = r.u32();
        const int64_t off = daySectionEnd + 4 * i;
        // Checked on the raw word, since decode() would accept these bits without complaint.
        if ((raw & kBit31) != 0 || ((raw >> 26) & 7u) > 4)
            return fail(ReadError::BadEntry, "entry " + std::to_string(i) + " has bit 31 or an unknown area kind" + at(off));
        const PlanEntry e = PlanEntry::decode(raw);
        // Strictly rising minutes are what make the binary search below valid.
        if (!p.entries.empty() && e.minute <= p.entries.back().minute)
            return fail(ReadError::EntryOrder, "entry " + std::to_string(i) + " at minute " + std::to_string(e.minute) +
                                                   " does not follow minute " +
                                                   std::to_string(p.entries.back().minute) + at(off));
        p.entries.push_back(e);
    }

    // Each day opens at a day-start entry, and a schedule plan ends with one
    // at planEnd: a file that lost entries at its end shows here.
    for (size_t i = 0; i < p.dayTable.size(); ++i) {
        const int32_t v = p.dayTable[i];
        // Finds the first entry at or after the day's minute; it must sit exactly there and carry
        // the day-start flag.
        const auto it = std::lower_bound(p.entries.begin(), p.entries.end(), v,
                                         [](const PlanEntry& e, int32_t m) { return e.minute < m; });
        if (it == p.entries.end() || it->minute != v || !it->dayStart)
            return fail(ReadError::DayStartMissing, "day index " + std::to_string(i) + " opens at minute " +
                                                        std::to_string(v) + " where no day-start entry lies");
    }
    // entries is not empty here, since entryBytes was positive.
    if (schedule && (!p.entries.back().dayStart || p.entries.back().minute != p.planEnd))
        return fail(ReadError::DayStartMissing, "the last entry is not the plan's closing entry at minute " +
                                                    std::to_string(p.planEnd));

    ReadResult ok;
    ok.plan = std::move(p);
    return ok;
}

// Opens for reading while letting others read; an open or read failure gives FileOpen. Decode
// errors get the path in front of their message.
ReadResult readPlanFile(const std::filesystem::path& path)
{
    platform::FileError err = platform::FileError::None;
    platform::File file = platform::File::open(path.string(), platform::Access::Read, platform::Share::Read,
                                               platform::Disposition::OpenExisting, &err);
    std::string bytes;
    if (!file.isOpen() || !file.readAll(bytes))
        return fail(ReadError::FileOpen, "cannot read " + path.string());
    file.close();
    ReadResult r = decodePlanFile(bytes);
    if (!r.ok())
        r.message = path.string() + ": " + r.message;
    return r;
}

bool writePlanFile(const std::filesystem::path& path, const PlanFile& plan, std::string* error)
{
    // The whole file goes in at once: nobody ever sees a half-written plan.
    if (!platform::rewriteFile(path.string(), encodePlanFile(plan))) {
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace planfile

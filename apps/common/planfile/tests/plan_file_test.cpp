// The plan file's layout byte for byte, and the strict reader's refusals.
#include <planfile/plan_build.h>
#include <planfile/plan_file.h>

#include <platform/le.h>
#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace planfile {
namespace {

// Bytes placed right before an inaccessible page: a read past the end faults.
class GuardedBytes {
public:
    // Lays the bytes out so the last one sits just before a PROT_NONE page. Any read at
    // view().data()[len_] or later then faults instead of reading neighbouring memory. Empty input
    // still maps two pages and gives an empty view at the guard.
    explicit GuardedBytes(const std::string& bytes)
    {
        // The page size is taken at run time, so the guard lands on a real page boundary whatever
        // the platform's page size.
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        // Rounds the data up to whole pages and adds one more. With 4096-byte pages and 3 bytes
        // this is 1 + 1 = 2 data pages.
        const size_t dataPages = (bytes.size() + page - 1) / page + 1;
        // One extra page beyond the data pages is the guard. For 3 bytes that is 3 × 4096 = 12288
        // bytes mapped.
        size_ = (dataPages + 1) * page;
        void* m = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping throws, so a test fails loudly instead of decoding from MAP_FAILED.
        if (m == MAP_FAILED)
            throw std::runtime_error("mmap");
        base_ = static_cast<char*>(m);
        ::mprotect(base_ + dataPages * page, page, PROT_NONE);
        // The data start is placed so that data_ + len_ is exactly the guard's first byte. For
        // "abc" it is base_ + 8192 − 3.
        data_ = base_ + dataPages * page - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
        len_ = bytes.size();
    }
    // Unmaps the whole region, guard page included, in one call.
    ~GuardedBytes() { ::munmap(base_, size_); }
    std::string_view view() const { return {data_, len_}; }

private:
    char* base_ = nullptr;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t len_ = 0;
};

// The guard is what makes the reader's "never past the end" checks real.
TEST(GuardedBytesDeathTest, ReadingPastTheEndFaults)
{
    GuardedBytes g("abc");
    EXPECT_EQ(g.view(), "abc");
    // Reads the first byte of the guard page in the death-test child; the empty pattern accepts
    // any output the crash leaves.
    EXPECT_DEATH(
        {
            volatile char c = g.view().data()[3];
            (void)c;
        },
        "");
}

// Every decode in these tests reads from a guarded copy, so an out-of-range read crashes the test
// rather than passing unnoticed.
ReadResult decodeGuarded(const std::string& bytes)
{
    GuardedBytes g(bytes);
    return decodePlanFile(g.view());
}

// Builds an expected file image field by field with the platform put helpers. Each call returns
// *this so fields chain in file order.
struct Bytes {
    std::string s;
    Bytes& i32(int32_t v) { platform::putI32(s, v); return *this; }
    Bytes& i16(int16_t v) { platform::putI16(s, v); return *this; }
    Bytes& u8(uint8_t v) { platform::putU8(s, v); return *this; }
};

// Entry flag at bit 29; every day-start entry in these tests carries it.
constexpr uint32_t kDS = 1u << 29;
constexpr uint32_t kEW = 1u << 30;
// Packs an entry: the minute in the low bits, the area from bit 26, and the flags ORed on top. For
// example, entry(450, 1, kDS) = 450 | 1<<26 | 1<<29.
uint32_t entry(uint32_t minute, uint32_t area, uint32_t flags = 0) { return minute | (area << 26) | flags; }

// One day, 1 January 2000, start of day 06:00, Saturday working or not.
PresencePlan oneDayPresence(bool saturdayOff)
{
    PresencePlan p;
    p.firstDay = 0;
    p.lastDay = 0;
    // 360 minutes is 06:00; 480 is an eight-hour daily norm.
    p.dayStart = 360;
    p.dailyNorm = 480;
    // The last flag follows saturdayOff, and the layout test shows it choosing area 4 or 2 for the
    // day's one entry.
    p.weekdayFlags = {1, 2, 2, 2, 2, 2, static_cast<uint8_t>(saturdayOff ? 1 : 2)};
    return p;
}

// One day, 1 January 2000, on schedule 0 = 08:00-16:00 with a break
// 12:00-12:30; windows 00:30, 02:00, 00:30, 01:00; other schedules empty.
SchedulePlan oneDaySchedule()
{
    SchedulePlan p;
    p.schedules[0] = DaySchedule::work(8, 0, 16, 0).withBreak(12, 0, 12, 30);
    // The four window lengths in minutes. The layout test shows 30 before the 08:00 start (day
    // start 450) and 120 then 60 after 16:00 (entries at 1080 and 1140).
    p.windows = PlanWindows{30, 120, 30, 60};
    p.firstDay = 0;
    p.daySchedules = {0};
    return p;
}

TEST(PlanFileLayout, OneDayPresencePlanIs139Bytes)
{
    for (bool saturdayOff : {false, true}) {
        SCOPED_TRACE(saturdayOff);
        const BuildResult built = buildPresencePlan(oneDayPresence(saturdayOff));
        ASSERT_TRUE(built.ok()) << built.message;

        Bytes want;
        // Header: entry offset 135, parameter length 12, then 0, 0 and the norm less a whole day,
        // 480 − 1440 = −960.
        want.i32(135).i32(12).i32(0).i32(0).i32(480 - 1440);
        // Schedule-section length 95 is the mark's 88 plus the seven weekday bytes. The −88 at
        // offset 24 is the format mark.
        want.i32(95).i32(-88);
        // Five rows of seven 16-bit values, all zero in a presence plan.
        for (int i = 0; i < 35; ++i)
            want.i16(0);
        // The i32s land at offsets 100, 104 and 108: first day 0, last day 0, day start 360.
        want.u8(0).u8(0).i32(0).i32(0).i32(360);
        for (uint8_t f : {1, 2, 2, 2, 2, 2, saturdayOff ? 1 : 2})
            want.u8(f);
        // Day table: length 12 counts the three fields after it (0, the day start 360, and the
        // closing value 0). It ends at 119 + 16 = 135, the entry offset.
        want.i32(12).i32(0).i32(360).i32(0);
        // The single entry opens the day at 06:00, and its area follows the last weekday flag.
        platform::putU32(want.s, entry(360, saturdayOff ? 4 : 2, kDS));
        ASSERT_EQ(want.s.size(), 139u);

        const std::string bytes = encodePlanFile(built.file);
        EXPECT_EQ(bytes, want.s);

        const ReadResult back = decodeGuarded(bytes);
        ASSERT_TRUE(back.ok()) << back.message;
        EXPECT_EQ(back.plan, built.file);
        EXPECT_EQ(back.plan.kind(), PlanKind::Presence);
        EXPECT_EQ(back.plan.rangeFirstDay(), 0);
        EXPECT_EQ(back.plan.rangeLastDay(), 0);
    }
}

TEST(PlanFileLayout, OneDaySchedulePlanIs157Bytes)
{
    const BuildResult built = buildSchedulePlan(oneDaySchedule());
    ASSERT_TRUE(built.ok()) << built.message;

    Bytes want;
    // The 30 at offset 12 is the allowed break checked later through params.allowedBreak.
    want.i32(129).i32(12).i32(0).i32(30).i32(0);
    // 89 = 88 + one per-day byte for the single day.
    want.i32(89).i32(-88);
    // Rows are start, end, break start and break end per schedule, then the windows. Schedule 0
    // has 480, 960, 720 and 750; column 4 holds 0 where the other unused columns hold −1.
    const int16_t rows[5][7] = {
        {480, -1, -1, -1, 0, -1, -1},
        {960, -1, -1, -1, 0, -1, -1},
        {720, -1, -1, -1, 0, -1, -1},
        {750, -1, -1, -1, 0, -1, -1},
        {30, 120, 30, 60, 0, 0, 0},
    };
    for (const auto& row : rows)
        for (int16_t v : row)
            want.i16(v);
    // Offsets 100 to 111 hold first day 0, last day 0 and day start 0.
    want.u8(1).u8(1).i32(0).i32(0).i32(0);
    want.u8(0);                               // the day's schedule
    want.i32(12).i32(0).i32(450).i32(1140);   // day table section
    // The day runs 450 (07:30, day start), 480 (flagged kEW), the 720–750 break in area 3, 960
    // onward in area 4, then 1080, and closes with a day-start entry at 1140.
    for (uint32_t e : {entry(450, 1, kDS), entry(480, 2, kEW), entry(720, 3), entry(750, 2), entry(960, 4),
                       entry(1080, 1), entry(1140, 0, kDS)})
        platform::putU32(want.s, e);
    ASSERT_EQ(want.s.size(), 157u);

    const std::string bytes = encodePlanFile(built.file);
    EXPECT_EQ(bytes, want.s);

    const ReadResult back = decodeGuarded(bytes);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.plan, built.file);
    EXPECT_EQ(back.plan.kind(), PlanKind::Schedule);
    EXPECT_EQ(back.plan.params.allowedBreak, 30);
    EXPECT_EQ(back.plan.dayTable, std::vector<int32_t>{450});
    EXPECT_EQ(back.plan.planEnd, 1140);
}

TEST(PlanFileLayout, FreeDayPlanHasOneClosingDayStart)
{
    SchedulePlan p;
    p.firstDay = 100;
    p.daySchedules = {kFreeSchedule};
    const BuildResult built = buildSchedulePlan(p);
    ASSERT_TRUE(built.ok()) << built.message;
    const std::string bytes = encodePlanFile(built.file);
    // 129 = 112 + 1 per-day byte + 16 bytes of day table.
    EXPECT_EQ(platform::getI32(bytes.data()), 129);
    ASSERT_EQ(bytes.size(), 133u);
    // A free day still gets a closing day-start entry at its own start, 100 × 1440 = 144000
    // minutes, so the day table value and planEnd coincide.
    EXPECT_EQ(platform::getU32(bytes.data() + 129), entry(100 * 1440, 0, kDS));
    EXPECT_EQ(built.file.dayTable, std::vector<int32_t>{144000});
    EXPECT_EQ(built.file.planEnd, 144000);
    EXPECT_TRUE(decodeGuarded(bytes).ok());
}

TEST(PlanFileLayout, MarkWithoutDayStartPutsPerDayBytesAt108)
{
    SchedulePlan p = oneDaySchedule();
    p.daySchedules = {3, 0, 4};
    p.schedules[3] = DaySchedule::work(6, 0, 14, 0);
    BuildResult built = buildSchedulePlan(p);
    ASSERT_TRUE(built.ok()) << built.message;
    // Switching the mark after building makes the encoder drop the 4-byte day-start field, moving
    // the per-day bytes from 112 to 108.
    built.file.formatMark = kFormatMarkNoDayStart;
    const std::string bytes = encodePlanFile(built.file);
    // Section length is 84 + 3 per-day bytes.
    EXPECT_EQ(platform::getI32(bytes.data() + 20), 84 + 3);
    EXPECT_EQ(platform::getI32(bytes.data() + 24), -84);
    EXPECT_EQ(bytes.substr(108, 3), std::string("\x03\x00\x04", 3));
    // Day-table length 8 + 4 × 3: the first-day field, one start per day, and the closing value.
    EXPECT_EQ(platform::getI32(bytes.data() + 111), 8 + 4 * 3);
    // 135 = 108 + 3 per-day bytes + 4 length bytes + 20 day-table bytes.
    EXPECT_EQ(platform::getI32(bytes.data()), 124 - 4 + 3 + 4 * 3);

    const ReadResult back = decodeGuarded(bytes);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.plan.perDay, (std::vector<uint8_t>{3, 0, 4}));
    // With no day-start field the reader reports 0.
    EXPECT_EQ(back.plan.dayStart, 0);
    EXPECT_EQ(back.plan.entries, built.file.entries);
}

TEST(PlanFileReader, FormatMarkDecidesTheFormat)
{
    const std::string good = encodePlanFile(buildSchedulePlan(oneDaySchedule()).file);
    struct Case { int32_t mark; bool accepted; };
    // Only ±88 is accepted on an 88 layout. ±84 is a known mark but wrong here, and anything else
    // is not the current format.
    for (Case c : {Case{-88, true}, Case{88, true}, Case{-84, false}, Case{84, false}, Case{0, false},
                   Case{-87, false}, Case{1, false}}) {
        SCOPED_TRACE(c.mark);
        std::string bytes = good;
        platform::setI32(bytes.data() + 24, c.mark);
        const ReadResult r = decodeGuarded(bytes);
        EXPECT_EQ(r.ok(), c.accepted) << r.message;
        // ±84 fail for another reason (range mismatch below), so only the unknown marks are
        // checked for NotCurrentFormat.
        if (std::abs(c.mark) != 88 && std::abs(c.mark) != 84) {
            EXPECT_EQ(r.error, ReadError::NotCurrentFormat);
        }
    }
    // An 84 mark read over a file laid out for 88 is not a plan: the
    // schedule section is then 4 bytes longer than its per-day bytes.
    std::string bytes = good;
    platform::setI32(bytes.data() + 24, 84);
    EXPECT_EQ(decodeGuarded(bytes).error, ReadError::RangeMismatch);
}

TEST(PlanFileReader, EveryCutShortFileIsRefused)
{
    SchedulePlan p = oneDaySchedule();
    p.daySchedules = {0, 4, 0};
    const std::string bytes = encodePlanFile(buildSchedulePlan(p).file);
    ASSERT_TRUE(decodeGuarded(bytes).ok());
    // Every prefix, from empty up to one byte short, must be refused with a message, never read
    // past its end.
    for (size_t len = 0; len < bytes.size(); ++len) {
        const ReadResult r = decodeGuarded(bytes.substr(0, len));
        EXPECT_FALSE(r.ok()) << "length " << len;
        EXPECT_FALSE(r.message.empty());
    }
}

// A three-day schedule plan, corrupted one invariant at a time.
TEST(PlanFileReader, RefusesEachBrokenInvariant)
{
    SchedulePlan p = oneDaySchedule();
    p.firstDay = 10;
    p.daySchedules = {0, 4, 0};
    const std::string good = encodePlanFile(buildSchedulePlan(p).file);
    ASSERT_TRUE(decodeGuarded(good).ok());
    // The entry offset is read back from the file rather than recomputed, so the corruptions track
    // the real layout.
    const int32_t eo = platform::getI32(good.data());
    // Per-day bytes end at 112 + 3 = 115; the length and first-day fields take 8 more, putting the
    // first day start at 123.
    const size_t dayTableAt = 112 + 3 + 8;

    struct Case {
        const char* name;
        std::function<void(std::string&)> corrupt;
        ReadError expected;
    };
    // The range is days 10 to 12. The field at 119 is the first day in minutes, so 11 × 1440 names
    // day 11. Setting last day 13 asks for four days against three per-day bytes. ORing 0x14 into
    // an entry's top byte sets bits 26 and 28, turning area 1 into 5.
    const std::vector<Case> cases = {
        {"entry offset one entry late", [&](std::string& b) { platform::setI32(b.data(), eo + 4); }, ReadError::SectionGap},
        {"entry offset one entry early", [&](std::string& b) { platform::setI32(b.data(), eo - 4); }, ReadError::SectionGap},
        {"entry offset still -1", [](std::string& b) { platform::setI32(b.data(), -1); }, ReadError::SectionGap},
        {"entry area not whole entries", [](std::string& b) { b += "\x01\x02"; }, ReadError::EntryArea},
        {"entry area empty", [&](std::string& b) { b.resize(static_cast<size_t>(eo)); }, ReadError::EntryArea},
        {"entries out of order", [&](std::string& b) {
             // Swaps the first two entries so minutes fall.
             std::swap_ranges(b.begin() + eo, b.begin() + eo + 4, b.begin() + eo + 4);
         }, ReadError::EntryOrder},
        {"two entries at one minute", [&](std::string& b) {
             // Copies entry 0 over entry 1, giving two entries at one minute.
             platform::setU32(b.data() + eo + 4, platform::getU32(b.data() + eo));
         }, ReadError::EntryOrder},
        {"day table not increasing", [&](std::string& b) {
             // Makes the second day start equal the first.
             platform::setI32(b.data() + dayTableAt + 4, platform::getI32(b.data() + dayTableAt));
         }, ReadError::DayTableOrder},
        {"first day after last day", [](std::string& b) { platform::setI32(b.data() + 100, 13); }, ReadError::BadRange},
        {"first day negative", [](std::string& b) { platform::setI32(b.data() + 100, -1); }, ReadError::BadRange},
        {"last day past 18500", [](std::string& b) {
             // A valid first day keeps the failure on the last day alone: 18501 is one past the
             // 18500 limit.
             platform::setI32(b.data() + 100, 18499);
             platform::setI32(b.data() + 104, 18501);
         }, ReadError::BadRange},
        {"range longer than its per-day bytes", [](std::string& b) { platform::setI32(b.data() + 104, 13); }, ReadError::RangeMismatch},
        {"day table shorter than the range", [](std::string& b) { platform::setI32(b.data() + 115, 8 + 4 * 2); }, ReadError::RangeMismatch},
        {"day table of another first day", [](std::string& b) { platform::setI32(b.data() + 119, 11 * 1440); }, ReadError::RangeMismatch},
        {"day table length not 8 + 4 x days", [](std::string& b) { platform::setI32(b.data() + 115, 8 + 4 * 3 + 2); }, ReadError::BadLength},
        {"day table length past the end", [](std::string& b) { platform::setI32(b.data() + 115, 4000); }, ReadError::Truncated},
        {"schedule index 7", [](std::string& b) { b[113] = 7; }, ReadError::BadScheduleIndex},
        {"negative parameter length", [](std::string& b) { platform::setI32(b.data() + 4, -12); }, ReadError::BadLength},
        {"parameter length past the end", [](std::string& b) { platform::setI32(b.data() + 4, 1 << 30); }, ReadError::Truncated},
        {"schedule section shorter than its fields", [](std::string& b) { platform::setI32(b.data() + 20, 80); }, ReadError::BadLength},
        {"schedule section past the end", [](std::string& b) { platform::setI32(b.data() + 20, 0x7FFFFFFF); }, ReadError::Truncated},
        {"area kind 5", [&](std::string& b) { b[static_cast<size_t>(eo) + 3] = static_cast<char>(b[static_cast<size_t>(eo) + 3] | 0x14); }, ReadError::BadEntry},
        {"final entry cut off", [](std::string& b) { b.resize(b.size() - 4); }, ReadError::DayStartMissing},
        {"day table value without its entry", [&](std::string& b) {
             // Shifts the first day start by one minute, where no entry exists.
             platform::setI32(b.data() + dayTableAt, platform::getI32(b.data() + dayTableAt) + 1);
         }, ReadError::DayStartMissing},
        {"bit 31 set", [&](std::string& b) { b[static_cast<size_t>(eo) + 3] = static_cast<char>(b[static_cast<size_t>(eo) + 3] | 0x80); }, ReadError::BadEntry},
    };
    // Each case corrupts a fresh copy of the good file, so exactly one invariant is broken per
    // decode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.corrupt(bytes);
        const ReadResult r = decodeGuarded(bytes);
        EXPECT_EQ(r.error, c.expected) << r.message;
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(PlanFileReader, PresencePlanRangeComesFromTheDayTable)
{
    PresencePlan p;
    p.firstDay = 8766;  // 2024-01-01
    p.lastDay = 8766 + 30;
    p.dayStart = 300;
    const BuildResult built = buildPresencePlan(p);
    ASSERT_TRUE(built.ok());
    const ReadResult r = decodeGuarded(encodePlanFile(built.file));
    ASSERT_TRUE(r.ok()) << r.message;
    // A presence plan stores first and last day as 0; the range comes from the day table instead.
    EXPECT_EQ(r.plan.firstDay, 0);
    EXPECT_EQ(r.plan.lastDay, 0);
    EXPECT_EQ(r.plan.rangeFirstDay(), 8766);
    EXPECT_EQ(r.plan.rangeLastDay(), 8766 + 30);

    // Presence plans carry seven weekday flags, no more, no less.
    std::string bytes = encodePlanFile(built.file);
    // 96 = 88 + 8 claims eight weekday bytes, although a presence plan carries exactly seven
    // whatever its range length.
    platform::setI32(bytes.data() + 20, 96);
    EXPECT_EQ(decodeGuarded(bytes).error, ReadError::RangeMismatch);
}

TEST(PlanFileFiles, WriteAndReadBack)
{
    testing_support::TempDataTree tree;
    const auto path = tree.dane() / "PLANY" / "BIURO.PLN";
    // Only PLANY is created; the later write into BRAK relies on that folder being absent.
    std::filesystem::create_directories(path.parent_path());
    const BuildResult built = buildSchedulePlan(oneDaySchedule());
    std::string error;
    ASSERT_TRUE(writePlanFile(path, built.file, &error)) << error;
    EXPECT_EQ(testing_support::readFile(path).size(), 157u);
    const ReadResult r = readPlanFile(path);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.plan, built.file);

    const ReadResult missing = readPlanFile(tree.dane() / "PLANY" / "BRAK.PLN");
    EXPECT_EQ(missing.error, ReadError::FileOpen);

    testing_support::writeFile(path, "\x01\x02");
    const ReadResult shortFile = readPlanFile(path);
    // A two-byte file is refused as truncated, and the message names the file.
    EXPECT_EQ(shortFile.error, ReadError::Truncated);
    EXPECT_NE(shortFile.message.find("BIURO.PLN"), std::string::npos);

    // Writing into a missing folder fails and fills the error text.
    EXPECT_FALSE(writePlanFile(tree.dane() / "BRAK" / "X.PLN", built.file, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PlanEntryBits, AreaKindTexts)
{
    EXPECT_EQ(areaKindText(AreaKind::NotAccounted), " nie rozliczany ");
    EXPECT_EQ(areaKindText(AreaKind::PrivateStay), " przebywania prywatnego ");
    EXPECT_EQ(areaKindText(AreaKind::Work), " pracy ");
    EXPECT_EQ(areaKindText(AreaKind::Break), " przerwy ");
    EXPECT_EQ(areaKindText(AreaKind::Overtime), " nadgodzin ");
    // An area kind outside 0 to 4 gets an empty text.
    EXPECT_EQ(areaKindText(static_cast<AreaKind>(5)), "");
}

TEST(PlanEntryBits, MinuteKeepsItsLow26Bits)
{
    // kMinuteMask + 5 keeps only its low 26 bits, 4, while area 3 and both flags stay in place.
    // Decoding therefore returns minute 4, not the value given.
    const PlanEntry e{kMinuteMask + 5, AreaKind::Break, true, true};
    EXPECT_EQ(e.encode(), 4u | (3u << 26) | kDS | kEW);
    EXPECT_EQ(PlanEntry::decode(e.encode()), (PlanEntry{4, AreaKind::Break, true, true}));
}

} // namespace
} // namespace planfile

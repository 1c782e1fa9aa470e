// Conversion of readout files into the event store, checked byte for byte on
// small fixture stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "eventstore/codec.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "testing/temp_tree.h"
#include "velbase/minute_time.h"
#include "velcomm/convert.h"
#include "velcomm/link.h"
#include "velcomm/readout_file.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDataTree;
using testing_support::writeFile;

namespace {

// One event, as minute number, card and type; the tests order events by (minute, card, type).
struct Ev {
    int32_t minute;
    unsigned card;
    unsigned type;
};

int32_t minuteOf(int year, int month, int day, int hour, int minute)
{
    // This dereferences minutesOf's optional, so only valid dates may be passed.
    return static_cast<int32_t>(*velbase::time::minutesOf(year, month, day, hour, minute));
}

// One readout line as a reader writes it.
std::string line(unsigned reader, unsigned day, unsigned month, unsigned year, unsigned hour,
                 unsigned minute, unsigned card, unsigned type)
{
    // A field too wide fails the test through EXPECT_TRUE and yields an empty string instead of a
    // line.
    auto s = velcomm::readout::formatLine({reader, day, month, year, hour, minute, card, type});
    EXPECT_TRUE(s.has_value());
    return s.value_or(std::string());
}

std::string lineAt(unsigned reader, const Ev& e)
{
    // Turns the minute back into date fields, so the line parses to that same minute.
    const auto t = velbase::time::minutesToDate(e.minute);
    return line(reader, static_cast<unsigned>(t.day), static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.year), static_cast<unsigned>(t.hour),
                static_cast<unsigned>(t.minute), e.card, e.type);
}

std::string linesAt(unsigned reader, const std::vector<Ev>& evs)
{
    std::string out;
    for (const auto& e : evs)
        out += lineAt(reader, e);
    return out;
}

// Encodes the events with appendEventRecord in the order given, without sorting, so fixtures pass
// records in store order. Each record takes five bytes, which the size checks below rely on.
std::string records(const std::vector<Ev>& evs)
{
    std::string out;
    for (const auto& e : evs)
        eventstore::appendEventRecord(out, {e.minute, static_cast<uint16_t>(e.card),
                                            static_cast<uint8_t>(e.type)});
    return out;
}

std::string eventFile(int32_t nameMinute, int reader)
{
    // The path is relative to the data folder, which SetUp makes the working directory.
    return "ODCZYTY/" + eventstore::eventFileName(nameMinute, reader);
}

// A progress bar that records what the library did with it.
struct FakeBar {
    int32_t lo = -1;
    int32_t hi = -1;
    std::vector<int32_t> positions;
    int pumps = 0;
    std::function<void()> onPump;
    VelProgress handle{this, &FakeBar::range, &FakeBar::position, &FakeBar::pump};

    static void range(void* c, int32_t a, int32_t b)
    {
        static_cast<FakeBar*>(c)->lo = a;
        static_cast<FakeBar*>(c)->hi = b;
    }
    static void position(void* c, int32_t p) { static_cast<FakeBar*>(c)->positions.push_back(p); }
    static void pump(void* c)
    {
        auto* bar = static_cast<FakeBar*>(c);
        ++bar->pumps;
        if (bar->onPump)
            bar->onPump();
    }
};

// A fake clock that can act when the library sleeps.
struct ActingClock : platform::FakeClock {
    std::function<void()> onSleep;
    void sleepMs(uint32_t ms) override
    {
        FakeClock::sleepMs(ms);
        if (onSleep)
            onSleep();
    }
};

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDir_ = fs::current_path();
        // convertData and actCache get relative paths, and the tests reach ODCZYTY, MISC and
        // ARCHIWUM relative to the working directory, hence the switch into the tree's data
        // folder.
        fs::current_path(tree_.dane());
    }
    void TearDown() override
    {
        // The write hook, the abort flag and the working directory belong to the whole process;
        // each is reset so the next test starts from defaults.
        platform::setWriteHook(nullptr);
        velcomm::clearAbort();
        fs::current_path(previousDir_);
    }

    void put(const std::string& rel, const std::string& bytes) { writeFile(tree_.dane() / rel, bytes); }
    std::string get(const std::string& rel) { return readFile(tree_.dane() / rel); }
    bool exists(const std::string& rel) { return fs::exists(tree_.dane() / rel); }

    // Every file of the store and the cache folder with its bytes.
    std::map<std::string, std::string> snapshot()
    {
        std::map<std::string, std::string> out;
        // Keys are "folder/name". directory_iterator throws for a missing folder, so both folders
        // must exist whenever this is called.
        for (const char* sub : {"ODCZYTY", "MISC"})
            for (const auto& e : fs::directory_iterator(tree_.dane() / sub))
                out[std::string(sub) + "/" + e.path().filename().string()] = readFile(e.path());
        return out;
    }

    uint8_t convert(const std::string& readoutBytes, const VelProgress* bar = nullptr)
    {
        // Each call overwrites ARCHIWUM/R.DAT and returns convertData's result: 0 on success, and
        // 1, 12 or 13 for the failures the tests below provoke.
        put("ARCHIWUM/R.DAT", readoutBytes);
        return velcomm::convertData("ARCHIWUM/R.DAT", bar);
    }

    eventstore::PresenceEntry cacheEntry(int card)
    {
        // Parses the whole cache file and picks the entry of the given card.
        return eventstore::PresenceCache::parse(get("MISC/OBECNOSC.CCH")).card(card);
    }

    TempDataTree tree_;
    ActingClock clock_;
    // ScopedClock installs the acting clock for the fixture's lifetime, so the library's sleeps
    // and progress deadlines use fake time.
    platform::ScopedClock scopedClock_{clock_};

private:
    fs::path previousDir_;
};

// ---- The record and the file name ------------------------------------------

TEST_F(ConvertTest, WritesTheRecordAndFileNameOfOneExit)
{
    // An exit of card 517 at minute 76467 (2000-02-23 02:27) read from reader 5.
    ASSERT_EQ(minuteOf(2000, 2, 23, 2, 27), 76467);
    // The fields: reader 005, day 23, month 02, year 2000, time 02:27, card 517, type 001.
    ASSERT_EQ(convert("005230220000227517001\r\n"), 0);

    // 76467 is 0x12AB3, the leading digits of the file name, and the record starts with that
    // minute as three little-endian bytes, B3 2A 01.
    EXPECT_EQ(get("ODCZYTY/0012AB30.051"), std::string("\xB3\x2A\x01\x84\x05", 5));
    EXPECT_EQ(snapshot().size(), 2u);  // the event file and the cache

    const std::string cache = get("MISC/OBECNOSC.CCH");
    // The cache holds 999 entries of eight bytes each. Card c's entry starts at (c − 1) × 8, so
    // card 517's starts at 4128.
    ASSERT_EQ(cache.size(), 7992u);
    std::string expected(7992, '\0');
    // Card 517's entry: minute 76467, type 1, reader 5, two zero bytes.
    expected.replace(516 * 8, 8, std::string("\xB3\x2A\x01\x00\x01\x05\x00\x00", 8));
    EXPECT_EQ(cache, expected);
}

// ---- Merging into the store ---------------------------------------------------

TEST_F(ConvertTest, MergesIntoTheFilesTheEventsBelongTo)
{
    // A file is named after the minute of its last event, so eventFile(1200) holds minutes
    // 1000..1200.
    const int reader = 0x2A;
    // Two files of the reader: minutes 1000..1200 and 2000..2100.
    const std::vector<Ev> first = {{1000, 5, 0}, {1100, 5, 1}, {1200, 7, 0}};
    const std::vector<Ev> second = {{2000, 3, 0}, {2100, 4, 1}};
    put(eventFile(1200, reader), records(first));
    put(eventFile(2100, reader), records(second));
    // An older file that must not even be opened: held by someone else.
    put(eventFile(500, reader), records({{400, 1, 0}, {500, 1, 1}}));
    put(eventFile(2100, reader + 1), records({{2050, 9, 0}}));  // another reader's

    FakeBar bar;
    const std::vector<Ev> readout = {
        {3000, 8, 1},  // after every file: a new file
        {1100, 5, 1},  // already stored: dropped
        {1150, 2, 2},  // inside the first file
        {1500, 6, 0},  // before every event of the second file: its start
        {2100, 9, 0},  // the second file's last minute, greater card: its end
        {2100, 4, 0},  // same minute and card, smaller type: before its twin
        {1000, 5, 0},  // duplicate of the first record
        {2900, 1, 1},  // new file too
        {1150, 2, 2},  // twice in the readout
    };
    // The holder opens the file named 500 with no sharing. That name is before the readout's
    // earliest minute, 1000, so the conversion still succeeds.
    platform::File holder = platform::File::open(eventFile(500, reader), platform::Access::Read,
                                                 platform::Share::None,
                                                 platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    // An event goes into the reader's first file named at or after its minute. Events past every
    // file form one new file, named after the last of them, 3000.
    ASSERT_EQ(convert(linesAt(reader, readout), &bar.handle), 0);
    holder.close();

    EXPECT_EQ(get(eventFile(1200, reader)),
              records({{1000, 5, 0}, {1100, 5, 1}, {1150, 2, 2}, {1200, 7, 0}}));
    EXPECT_EQ(get(eventFile(2100, reader)),
              records({{1500, 6, 0}, {2000, 3, 0}, {2100, 4, 0}, {2100, 4, 1}, {2100, 9, 0}}));
    EXPECT_EQ(get(eventFile(3000, reader)), records({{2900, 1, 1}, {3000, 8, 1}}));
    EXPECT_EQ(get(eventFile(500, reader)), records({{400, 1, 0}, {500, 1, 1}}));
    EXPECT_EQ(get(eventFile(2100, reader + 1)), records({{2050, 9, 0}}));
    EXPECT_EQ(snapshot().size(), 6u);  // five event files and the cache

    EXPECT_EQ(bar.lo, 0);
    // Position 100 marks the end of reading; during the merge, 101 is added to the share of events
    // done times 100.
    EXPECT_EQ(bar.hi, 201);
    // The clock stands still, so only the fixed positions show: the start, the
    // end of reading, 6 of the 8 distinct events merged, the end.
    EXPECT_EQ(bar.positions, (std::vector<int32_t>{0, 100, 101 + 6 * 100 / 8, 201}));
}

TEST_F(ConvertTest, ConvertingTwiceChangesNothingTheSecondTime)
{
    // The readout holds an exact duplicate at minute 5000, followed by an earlier event.
    const std::string readout = linesAt(17, {{5000, 10, 0}, {5000, 10, 0}, {4000, 11, 1}});
    ASSERT_EQ(convert(readout), 0);
    // The three lines become one new file, named 5000, sorted and without the duplicate.
    EXPECT_EQ(get(eventFile(5000, 17)), records({{4000, 11, 1}, {5000, 10, 0}}));
    EXPECT_EQ(cacheEntry(10).minute, 5000);

    const auto before = snapshot();
    ASSERT_EQ(convert(readout), 0);
    // On the second run every event is already stored, and card 10's minute is not strictly later,
    // so no byte of the store or the cache changes.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ConvertTest, ReaderZeroGoesToTheManualEventFiles)
{
    put(eventFile(800, 0), records({{700, 3, 0}, {800, 3, 1}}));
    ASSERT_EQ(convert(linesAt(0, {{750, 3, 2}, {900, 4, 0}})), 0);
    // 800 = 0x320 and 900 = 0x384 give these names. Minute 750 joins the file named 800, and 900,
    // past it, starts a new file.
    EXPECT_EQ(get("ODCZYTY/00003200.001"), records({{700, 3, 0}, {750, 3, 2}, {800, 3, 1}}));
    EXPECT_EQ(get("ODCZYTY/00003840.001"), records({{900, 4, 0}}));
}

TEST_F(ConvertTest, LinesOfTwoReadersChangeNothing)
{
    put(eventFile(800, 5), records({{800, 3, 1}}));
    const auto before = snapshot();
    // A readout must come from one reader. Mixing readers 5 and 6 returns 1 and touches no file.
    ASSERT_EQ(convert(lineAt(5, {700, 1, 0}) + lineAt(6, {900, 1, 0})), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ConvertTest, EventTypesAreTakenModuloFourWithThreeAsTwo)
{
    // Types 3, 5 and 6 are stored as 2, 1 and 2.
    ASSERT_EQ(convert(linesAt(3, {{100, 1, 3}, {100, 2, 5}, {100, 3, 6}})), 0);
    EXPECT_EQ(get(eventFile(100, 3)), records({{100, 1, 2}, {100, 2, 1}, {100, 3, 2}}));
}

// ---- The presence cache ---------------------------------------------------------

TEST_F(ConvertTest, CacheOfAWrongSizeIsReplacedByAFreshOne)
{
    // 7991 bytes is one byte short of 999 × 8.
    put("MISC/OBECNOSC.CCH", std::string(7991, '\x11'));
    ASSERT_EQ(convert(linesAt(4, {{6000, 2, 1}})), 0);
    std::string expected(7992, '\0');
    // Card 2's entry is at offset 8: minute 6000 = 0x1770 little-endian, type 1, reader 4, then
    // two zero bytes.
    expected.replace(8, 8, std::string("\x70\x17\x00\x00\x01\x04\x00\x00", 8));
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), expected);
}

TEST_F(ConvertTest, CacheEntriesChangeOnlyForAStrictlyLaterMinute)
{
    std::string cache(7992, '\0');
    // Builds one eight-byte entry: the minute little-endian in four bytes, then type, reader and
    // the two trailing bytes given.
    auto entry = [](int32_t minute, uint8_t type, uint8_t reader, const char* extra) {
        std::string e;
        for (int i = 0; i < 4; ++i)
            e.push_back(static_cast<char>((minute >> (8 * i)) & 0xFF));
        e.push_back(static_cast<char>(type));
        e.push_back(static_cast<char>(reader));
        e.append(extra, 2);
        return e;
    };
    cache.replace(4 * 8, 8, entry(5000, 0, 3, "\xAB\xCD"));  // card 5
    cache.replace(5 * 8, 8, entry(5000, 0, 3, "\x01\x02"));  // card 6
    cache.replace(998 * 8, 8, entry(100, 1, 1, "\x00\x00"));  // card 999
    put("MISC/OBECNOSC.CCH", cache);

    // The cache follows the readout's line order and takes a line only for a strictly later
    // minute. Of card 6's two lines at 6000, the first, type 2, therefore wins, although the event
    // file sorts type 0 before it. A replaced entry keeps its two trailing bytes.
    ASSERT_EQ(convert(linesAt(7, {
                                     {5000, 5, 1},  // same minute: entry kept
                                     {4000, 6, 1},  // earlier: kept
                                     {6000, 6, 2},  // later: taken, extra bytes kept
                                     {6000, 6, 0},  // same later minute again: first one stays
                                     {7000, 0, 0},  // card 0: stored, never cached
                                     {8000, 999, 0},
                                 })),
              0);

    std::string expected = cache;
    expected.replace(5 * 8, 8, entry(6000, 2, 7, "\x01\x02"));
    // Card 999 had the earlier minute 100, so reader 7's line replaces it; cards 5 and 6 before it
    // were handled as noted above.
    expected.replace(998 * 8, 8, entry(8000, 0, 7, "\x00\x00"));
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), expected);
    // The event file takes every line, card 0 included, in (minute, card, type) order.
    EXPECT_EQ(get(eventFile(8000, 7)),
              records({{4000, 6, 1}, {5000, 5, 1}, {6000, 6, 0}, {6000, 6, 2}, {7000, 0, 0},
                       {8000, 999, 0}}));
}

// ---- Lines that are no storable moment ---------------------------------------------

TEST_F(ConvertTest, LinesThatAreNoStorableMomentAreSkipped)
{
    // Each skipped line still formats, because formatLine checks only digit widths.
    const std::string skipped[] = {
        line(9, 29, 2, 2001, 8, 0, 1, 0),    // no such day
        line(9, 31, 4, 2005, 8, 0, 1, 0),    // no such day
        line(9, 10, 13, 2005, 8, 0, 1, 0),   // no such month
        line(9, 0, 1, 2005, 8, 0, 1, 0),     // day 0
        line(9, 1, 1, 2005, 24, 0, 1, 0),    // hour 24
        line(9, 1, 1, 2005, 8, 60, 1, 0),    // minute 60
        line(9, 31, 12, 1999, 23, 59, 1, 0), // before 2000
        line(9, 1, 1, 2000, 0, 0, 1, 0),     // minute 0
        line(9, 6, 8, 2127, 9, 4, 1, 0),     // one minute past the 26 bits
        line(9, 1, 1, 2128, 0, 0, 1, 0),
    };
    std::string readout;
    for (const auto& s : skipped)
        readout += s;
    readout += line(9, 1, 1, 2000, 0, 1, 2, 0);   // minute 1: the first storable
    readout += line(9, 6, 8, 2127, 9, 3, 3, 1);   // 0x3FFFFFF: the last storable
    readout += line(9, 15, 6, 2010, 12, 0, 1, 1); // card 1's only storable event

    ASSERT_EQ(convert(readout), 0);
    const int32_t mid = minuteOf(2010, 6, 15, 12, 0);
    // One file for reader 9, named after the greatest minute, 0x3FFFFFF. The three storable lines
    // were out of order in the readout, yet they are stored sorted.
    EXPECT_EQ(get("ODCZYTY/3FFFFFF0.091"), records({{1, 2, 0}, {mid, 1, 1}, {0x3FFFFFF, 3, 1}}));
    EXPECT_EQ(snapshot().size(), 2u);
    // Card 1's skipped lines leave no trace in the cache; only its storable event at 2010-06-15
    // 12:00 counts.
    EXPECT_EQ(cacheEntry(1).minute, mid);
    EXPECT_EQ(cacheEntry(2).minute, 1);
    EXPECT_EQ(cacheEntry(3).minute, 0x3FFFFFF);
    // The readout keeps every line.
    EXPECT_EQ(get("ARCHIWUM/R.DAT"), readout);
}

TEST_F(ConvertTest, AReadoutOfOnlySkippedLinesStoresNothing)
{
    put("MISC/OBECNOSC.CCH", std::string(7991, '\x11'));
    const auto before = snapshot();
    // With nothing storable the result is still 0, and even the wrong-size cache stays, since no
    // cache is written.
    ASSERT_EQ(convert(line(9, 30, 2, 2004, 8, 0, 1, 0) + line(9, 1, 1, 2000, 0, 0, 2, 0)), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ConvertTest, SkippedLinesStillCountForTheReaderCheck)
{
    // The reader check covers lines that would be skipped: reader 8's impossible date still makes
    // the readout mixed, the result is 1, and no cache is created.
    ASSERT_EQ(convert(line(9, 1, 1, 2005, 8, 0, 1, 0) + line(8, 30, 2, 2005, 8, 0, 1, 0)), 1);
    EXPECT_EQ(snapshot().size(), 0u);
}

// ---- Results ---------------------------------------------------------------------------

TEST_F(ConvertTest, BadReadoutsGiveTheirResultAndChangeNothing)
{
    put(eventFile(800, 5), records({{800, 3, 1}}));
    const std::string good = lineAt(5, {900, 1, 0});
    std::string noDigits = good;
    // The card field starts at offset 15, after 3 + 2 + 2 + 4 + 2 + 2 digits, so "x12" puts a
    // non-digit where a number must start.
    noDigits.replace(15, 3, "x12");  // the card field holds no number
    struct Case {
        const char* what;
        std::string bytes;
        uint8_t result;
    } cases[] = {
        {"empty", "", 12},
        {"not whole lines", good + "0001", 13},
        {"a line that does not parse", good + noDigits, 13},
        {"a bad line after a line of another reader", lineAt(6, {900, 1, 0}) + good + noDigits, 1},
    };
    const auto before = snapshot();
    for (const auto& c : cases) {
        EXPECT_EQ(convert(c.bytes), c.result) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // A readout file that does not exist gives 1.
    EXPECT_EQ(velcomm::convertData("ARCHIWUM/NONE.DAT", nullptr), 1);
}

TEST_F(ConvertTest, ABadEventFileOfTheReaderGives13AndChangesNothing)
{
    put(eventFile(800, 5), records({{800, 3, 1}}));
    // Five bytes plus two is no whole number of records.
    put(eventFile(2000, 5), records({{1900, 3, 1}}) + "\x01\x02");
    const auto before = snapshot();
    // The event at 700 would go into the file named 800. Yet the damaged file named 2000 also lies
    // at or after the earliest event, and it fails the whole conversion with 13 before anything is
    // written.
    EXPECT_EQ(convert(lineAt(5, {700, 1, 0})), 13);
    EXPECT_EQ(snapshot(), before);

    // A damaged file named before the readout's earliest event is not looked at.
    ASSERT_EQ(convert(lineAt(5, {2500, 1, 0})), 0);
    EXPECT_EQ(get(eventFile(2500, 5)), records({{2500, 1, 0}}));
}

TEST_F(ConvertTest, ALeftoverEmptyFileIsReplacedButRecordsAreNeverOverwritten)
{
    // An empty file counts as absent, so the event at 900 simply creates the file of that name.
    put(eventFile(900, 5), "");  // takes no part in the store
    ASSERT_EQ(convert(lineAt(5, {900, 1, 0})), 0);
    EXPECT_EQ(get(eventFile(900, 5)), records({{900, 1, 0}}));

    // A file whose records end before its name (a manual edit took its last
    // record): its name bounds it, so events up to the name join its records
    // and no second file of that name is attempted.
    put(eventFile(2000, 6), records({{1500, 2, 0}}));
    const auto before = snapshot();
    EXPECT_EQ(convert(lineAt(6, {2000, 1, 0}) + lineAt(6, {1800, 3, 1})), 0);
    EXPECT_EQ(get(eventFile(2000, 6)), records({{1500, 2, 0}, {1800, 3, 1}, {2000, 1, 0}}));
    EXPECT_EQ(snapshot().size(), before.size());
}

// ---- Busy files and failed writes -------------------------------------------------------

TEST_F(ConvertTest, AFileHeldByAnotherProcessStopsTheMergeThere)
{
    // Three files of reader 5. The readout puts one event before each of them and one past them
    // all.
    put(eventFile(1000, 5), records({{1000, 1, 0}}));
    put(eventFile(2000, 5), records({{2000, 1, 0}}));
    put(eventFile(3000, 5), records({{3000, 1, 0}}));
    const std::string cacheBefore(7992, '\0');
    put("MISC/OBECNOSC.CCH", cacheBefore);

    // Both sharing modes of the other process keep the conversion from using the file named 2000.
    for (const auto share : {platform::Share::None, platform::Share::Read}) {
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child holds the file across the conversion. It reports on the ready pipe whether the
        // open worked, then blocks reading the done pipe. _exit leaves without running the test
        // framework's cleanup in the child.
        if (child == 0) {
            platform::File held = platform::File::open(eventFile(2000, 5), platform::Access::Read,
                                                       share, platform::Disposition::OpenExisting);
            char c = held.isOpen() ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(done[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(c, 'y');

        // 900 goes to the file named 1000, 1900 to the busy file named 2000 and 2900 to the file
        // named 3000; 4000 would start a new file.
        const uint8_t result = convert(linesAt(5, {{900, 2, 0}, {1900, 2, 0}, {2900, 2, 0}, {4000, 2, 0}}));
        c = 'x';
        (void)!::write(done[1], &c, 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);

        // The busy file makes the result 1. The merge into the file named 1000 stays done, and the
        // cache is not updated at all.
        EXPECT_EQ(result, 1);
        // The file merged before the busy one keeps its new event; the rest is untouched.
        EXPECT_EQ(get(eventFile(1000, 5)), records({{900, 2, 0}, {1000, 1, 0}}));
        EXPECT_EQ(get(eventFile(2000, 5)), records({{2000, 1, 0}}));
        EXPECT_EQ(get(eventFile(3000, 5)), records({{3000, 1, 0}}));
        EXPECT_FALSE(exists(eventFile(4000, 5)));
        EXPECT_EQ(get("MISC/OBECNOSC.CCH"), cacheBefore);
        // Three event files and the cache, and no file for minute 4000.
        EXPECT_EQ(snapshot().size(), 4u);
    }
}

TEST_F(ConvertTest, AFailedWriteLeavesTheFileAsItWas)
{
    put(eventFile(1000, 5), records({{1000, 1, 0}}));
    const auto before = snapshot();
    // Every write fails with ENOSPC.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    // Into an existing file, and into a new one.
    EXPECT_EQ(convert(linesAt(5, {{900, 2, 0}, {1500, 2, 0}})), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(convert(linesAt(5, {{1500, 2, 0}})), 1);
    EXPECT_EQ(snapshot(), before);

    // A short write fails as well.
    platform::setWriteHook([](int, const void*, size_t n) -> ssize_t {
        // Each write reports one byte less than asked, and a one-byte write fails outright.
        return n > 1 ? static_cast<ssize_t>(n - 1) : -1;
    });
    EXPECT_EQ(convert(linesAt(5, {{900, 2, 0}})), 1);
    EXPECT_EQ(snapshot(), before);

    platform::setWriteHook(nullptr);
    // With writes restored, the same event merges normally.
    EXPECT_EQ(convert(linesAt(5, {{900, 2, 0}})), 0);
    EXPECT_EQ(get(eventFile(1000, 5)), records({{900, 2, 0}, {1000, 1, 0}}));
}

TEST_F(ConvertTest, ACacheThatCannotBeReplacedIsLeftAlone)
{
    put("MISC/OBECNOSC.CCH", std::string(7992, '\x22'));
    // The holder shares reading only, so the cache cannot be replaced while it is open.
    platform::File holder = platform::File::open("MISC/OBECNOSC.CCH", platform::Access::Read,
                                                 platform::Share::Read,
                                                 platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    // A busy cache does not fail convertData: the event is stored, the result is 0, and the cache
    // keeps its old bytes.
    EXPECT_EQ(convert(linesAt(5, {{900, 2, 0}})), 0);
    EXPECT_EQ(get(eventFile(900, 5)), records({{900, 2, 0}}));
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), std::string(7992, '\x22'));
}

// ---- Progress ---------------------------------------------------------------------------

TEST_F(ConvertTest, ProgressRunsTo201AndTheAbortFlagIsNeverLookedAt)
{
    put(eventFile(1000, 5), records({{1000, 1, 0}}));
    std::vector<Ev> readout;
    // 40 events at minutes 500, 550, …, 2450, all for card 3 with type 0.
    for (int i = 0; i < 40; ++i)
        readout.push_back({500 + 50 * i, 3, 0});
    FakeBar bar;
    // The abort flag, set on every pump, has no effect: the conversion runs to its end and returns
    // 0.
    bar.onPump = [] { velcomm::setAbort(); };
    clock_.tickStep = 60;  // every other step passes the 100 ms deadline
    ASSERT_EQ(convert(linesAt(5, readout), &bar.handle), 0);

    EXPECT_EQ(bar.lo, 0);
    EXPECT_EQ(bar.hi, 201);
    // Every position set is followed by exactly one pump.
    EXPECT_EQ(bar.pumps, static_cast<int>(bar.positions.size()));
    ASSERT_GT(bar.positions.size(), 10u);
    EXPECT_EQ(bar.positions.front(), 0);
    EXPECT_EQ(bar.positions.back(), 201);
    EXPECT_TRUE(std::is_sorted(bar.positions.begin(), bar.positions.end()));
    EXPECT_NE(std::find(bar.positions.begin(), bar.positions.end(), 100), bar.positions.end());
    EXPECT_TRUE(std::any_of(bar.positions.begin(), bar.positions.end(),
                            [](int32_t p) { return p > 0 && p < 100; }));
    EXPECT_TRUE(std::any_of(bar.positions.begin(), bar.positions.end(),
                            [](int32_t p) { return p > 101 && p < 201; }));
    // Every event stored all the same: 11 into the file, 29 into a new one.
    EXPECT_EQ(get(eventFile(1000, 5)).size(), 5u * 12);
    EXPECT_EQ(get(eventFile(2450, 5)).size(), 5u * 29);
}

// ---- Equal to inserting one by one ----------------------------------------------------------

// The store after a conversion done the slow way: the table built by
// insertion from the end, events moved into the files one at a time.
std::map<int32_t, std::string> convertTheSlowWay(std::map<int32_t, std::string> files,
                                                 const std::vector<Ev>& lines)
{
    // Events compare by minute, then card, then type.
    auto key = [](const Ev& e) { return std::tuple(e.minute, e.card, e.type); };
    std::vector<Ev> table;
    // Inserting from the end keeps the table sorted and skips a line equal to one already present.
    // Every caller passes a nonempty readout, so table.front() below exists.
    for (const auto& e : lines) {
        size_t i = table.size();
        while (i > 0 && key(e) < key(table[i - 1]))
            --i;
        if (i > 0 && key(table[i - 1]) == key(e))
            continue;
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(i), e);
    }
    std::vector<int32_t> list;
    // Only nonempty files named at or after the earliest event take part, as with the empty and
    // the early damaged files above.
    for (const auto& [name, bytes] : files)
        if (!bytes.empty() && name >= table.front().minute)
            list.push_back(name);
    auto decode = [](const std::string& b, size_t i) {
        const auto r = eventstore::decodeEventRecord(b, i * 5);
        return Ev{r.minute, r.card, r.type};
    };
    size_t r = 0;
    size_t f = 0;
    while (r < table.size() && f < list.size()) {
        // Files named before the next event cannot take it and are passed over.
        while (f < list.size() && list[f] < table[r].minute)
            ++f;
        if (f == list.size())
            break;
        std::string& bytes = files[list[f]];
        // The limit is the minute of the file's last record; the filter above guarantees that
        // record exists.
        const int32_t limit = decode(bytes, bytes.size() / 5 - 1).minute;
        ++f;
        size_t p = 0;
        // Events up to the limit go into this file, each at its sorted place, unless an equal
        // record is already there.
        while (r < table.size() && table[r].minute <= limit) {
            while (p < bytes.size() / 5 && key(decode(bytes, p)) < key(table[r]))
                ++p;
            if (!(p < bytes.size() / 5 && key(decode(bytes, p)) == key(table[r])))
                bytes.insert(p * 5, records({table[r]}));
            ++r;
        }
    }
    // What is left after the last file becomes one new file, named after the table's greatest
    // minute.
    if (r < table.size())
        files[table.back().minute] =
            records(std::vector<Ev>(table.begin() + static_cast<std::ptrdiff_t>(r), table.end()));
    return files;
}

TEST_F(ConvertTest, GivesTheSameStoreAsInsertingOneByOne)
{
    // A fixed seed makes every round reproducible.
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        fs::remove_all(tree_.dane() / "ODCZYTY");
        fs::create_directories(tree_.dane() / "ODCZYTY");
        const int reader = pick(1, 250);

        // A consistent store: sorted distinct records cut into files.
        std::vector<Ev> stored;
        // A narrow minute range, few cards and few types force collisions between stored and read
        // events. Zero stored events is allowed, and then the whole readout becomes one new file.
        for (int i = pick(0, 40); i > 0; --i)
            stored.push_back({pick(1000, 1300), static_cast<unsigned>(pick(0, 4)),
                              static_cast<unsigned>(pick(0, 2))});
        auto key = [](const Ev& e) { return std::tuple(e.minute, e.card, e.type); };
        std::sort(stored.begin(), stored.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
        stored.erase(std::unique(stored.begin(), stored.end(),
                                 [&](auto& a, auto& b) { return key(a) == key(b); }),
                     stored.end());
        std::map<int32_t, std::string> files;
        for (size_t i = 0; i < stored.size();) {
            size_t j = std::min(stored.size(), i + static_cast<size_t>(pick(1, 8)));
            // Extending the cut keeps each minute within one file, so each file's name is the
            // minute of its last record and no two files share a name.
            while (j < stored.size() && stored[j].minute == stored[j - 1].minute)
                ++j;  // one minute never spans two files
            const std::vector<Ev> part(stored.begin() + static_cast<std::ptrdiff_t>(i),
                                       stored.begin() + static_cast<std::ptrdiff_t>(j));
            files[part.back().minute] = records(part);
            i = j;
        }
        for (const auto& [name, bytes] : files)
            put(eventFile(name, reader), bytes);

        // A readout: new events, stored ones again, repeats, nearly in order.
        std::vector<Ev> readout;
        for (int i = pick(1, 50); i > 0; --i) {
            // About a quarter of the lines repeat stored events. The rest come from 950..1400, so
            // new events fall before, between and after the files.
            if (!stored.empty() && pick(0, 3) == 0)
                readout.push_back(stored[static_cast<size_t>(pick(0, static_cast<int>(stored.size()) - 1))]);
            else
                readout.push_back({pick(950, 1400), static_cast<unsigned>(pick(0, 4)),
                                   static_cast<unsigned>(pick(0, 2))});
            // One time in five, a copy of the event before the one just added is appended, giving
            // repeats out of order.
            if (readout.size() > 1 && pick(0, 4) == 0)
                readout.push_back(readout[readout.size() - 2]);
        }

        ASSERT_EQ(convert(linesAt(static_cast<unsigned>(reader), readout)), 0) << "round " << round;
        const auto expected = convertTheSlowWay(files, readout);
        std::map<std::string, std::string> expectedFiles;
        for (const auto& [name, bytes] : expected)
            expectedFiles["ODCZYTY/" + eventstore::eventFileName(name, reader)] = bytes;
        auto actual = snapshot();
        // The cache is left out; only the event files are compared.
        actual.erase("MISC/OBECNOSC.CCH");
        ASSERT_EQ(actual, expectedFiles) << "round " << round;
    }
}

TEST_F(ConvertTest, AReadoutInReverseOrderIsSortedAndDeduplicated)
{
    // A full reader memory read backwards, every event twice.
    std::vector<Ev> readout;
    std::vector<Ev> expected;
    // 60000 events are read backwards, each twice. Three consecutive values of i share a minute,
    // cards run 1..999 and types 0..2.
    for (int i = 60000; i >= 1; --i) {
        readout.push_back({100000 + i / 3, static_cast<unsigned>(i % 999 + 1), static_cast<unsigned>(i % 3)});
        readout.push_back(readout.back());
    }
    // Reversing the readout, dropping adjacent duplicates and sorting by key gives the store's
    // order.
    expected.assign(readout.rbegin(), readout.rend());
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [](const Ev& a, const Ev& b) {
                                   return a.minute == b.minute && a.card == b.card && a.type == b.type;
                               }),
                   expected.end());
    std::stable_sort(expected.begin(), expected.end(), [](const Ev& a, const Ev& b) {
        return std::tuple(a.minute, a.card, a.type) < std::tuple(b.minute, b.card, b.type);
    });
    ASSERT_EQ(convert(linesAt(12, readout)), 0);
    // With an empty store, everything becomes one file named after the greatest minute, 100000 +
    // 60000 / 3 = 120000.
    EXPECT_EQ(get(eventFile(expected.back().minute, 12)), records(expected));
}

// ---- The cache alone ----------------------------------------------------------------------------

TEST_F(ConvertTest, ActCacheTakesLinesOfEveryReaderUpToABadLine)
{
    std::string bad = lineAt(1, {3000, 3, 0});
    // The reader field becomes "abc", so the line does not parse.
    bad.replace(0, 3, "abc");
    const std::string readout = lineAt(4, {1000, 1, 1}) + lineAt(9, {2000, 2, 2}) +
                                line(9, 30, 2, 2004, 8, 0, 2, 0) /* skipped */ +
                                lineAt(9, {1000, 1, 0}) /* same minute: kept */ + bad +
                                lineAt(9, {5000, 5, 0}) /* after the bad line: never read */;
    put("ARCHIWUM/A.DAT", readout);
    FakeBar bar;
    // actCache stops at the bad line but still returns 0, and it writes the cache from the lines
    // before it.
    ASSERT_EQ(velcomm::actCache("ARCHIWUM/A.DAT", &bar.handle), 0);

    std::string expected(7992, '\0');
    // Card 1 keeps reader 4's entry at minute 1000 (0x3E8), because reader 9's line at that minute
    // is not later. Card 2 takes minute 2000 (0x7D0), type 2, reader 9.
    expected.replace(0, 8, std::string("\xE8\x03\x00\x00\x01\x04\x00\x00", 8));
    expected.replace(8, 8, std::string("\xD0\x07\x00\x00\x02\x09\x00\x00", 8));
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), expected);
    // actCache writes no event file.
    EXPECT_TRUE(fs::is_empty(tree_.dane() / "ODCZYTY"));
    EXPECT_EQ(bar.lo, 0);
    EXPECT_EQ(bar.hi, 100);
    EXPECT_EQ(bar.positions, (std::vector<int32_t>{0, 201}));
}

TEST_F(ConvertTest, ActCacheResults)
{
    put("MISC/OBECNOSC.CCH", std::string(7992, '\x33'));
    const auto before = snapshot();
    put("ARCHIWUM/E.DAT", "");
    put("ARCHIWUM/S.DAT", lineAt(1, {10, 1, 0}) + "12");
    // An empty readout gives 12 and a size that is no multiple of 23 gives 13. A missing readout
    // gives 1, and none of the three changes the cache.
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/E.DAT", nullptr), 12);
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/S.DAT", nullptr), 13);
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/NONE.DAT", nullptr), 1);
    EXPECT_EQ(snapshot(), before);

    // No cache folder: the cache cannot be created.
    fs::remove_all(tree_.dane() / "MISC");
    put("ARCHIWUM/G.DAT", lineAt(1, {10, 1, 0}));
    // With MISC gone the cache cannot be created, so even a good readout gives 1.
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/G.DAT", nullptr), 1);
}

TEST_F(ConvertTest, ActCacheWaitsForABusyCache)
{
    put("ARCHIWUM/A.DAT", lineAt(2, {1440, 7, 1}));
    put("MISC/OBECNOSC.CCH", std::string(7992, '\0'));
    auto hold = [] {
        return platform::File::open("MISC/OBECNOSC.CCH", platform::Access::Read,
                                    platform::Share::Read, platform::Disposition::OpenExisting);
    };

    // Held all the time: 100 further attempts 100 ms apart, then 1.
    platform::File holder = hold();
    ASSERT_TRUE(holder.isOpen());
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/A.DAT", nullptr), 1);
    EXPECT_EQ(clock_.sleeps, 100u);
    // 100 sleeps totalling 10000 ms of fake time mean each wait is 100 ms.
    EXPECT_EQ(clock_.slept, 10000u);
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), std::string(7992, '\0'));

    // Let go during the fifth wait: written on the next attempt.
    clock_.sleeps = 0;
    // The sleep count starts from zero again. The fifth sleep releases the holder, so the attempt
    // after it succeeds.
    clock_.onSleep = [&] {
        if (clock_.sleeps == 5)
            holder.close();
    };
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/A.DAT", nullptr), 0);
    EXPECT_EQ(clock_.sleeps, 5u);
    // Card 7's entry now holds the line's minute, its type and its reader.
    EXPECT_EQ(cacheEntry(7).minute, 1440);
    EXPECT_EQ(cacheEntry(7).type, 1);
    EXPECT_EQ(cacheEntry(7).reader, 2);
}

TEST_F(ConvertTest, ActCacheFailsOnAFailedWriteAndKeepsTheOldCache)
{
    put("ARCHIWUM/A.DAT", lineAt(2, {1440, 7, 1}));
    put("MISC/OBECNOSC.CCH", std::string(7992, '\x44'));
    // Every write fails with EIO.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/A.DAT", nullptr), 1);
    // The old cache's bytes survive the failed write.
    EXPECT_EQ(get("MISC/OBECNOSC.CCH"), std::string(7992, '\x44'));

    // Without a cache: none is left behind.
    fs::remove(tree_.dane() / "MISC/OBECNOSC.CCH");
    EXPECT_EQ(velcomm::actCache("ARCHIWUM/A.DAT", nullptr), 1);
    // Without an earlier cache, the failed write leaves no partial cache file in MISC.
    EXPECT_TRUE(fs::is_empty(tree_.dane() / "MISC"));
}

} // namespace

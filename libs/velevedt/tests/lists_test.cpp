/*
 * Tests of getEvents, which writes the .EVL list, and of exportEvents. They check which events
 * each one selects by card and reader and which state a listed event gets. They check the codes a
 * damaged, out-of-order or busy store gives, and progress and abort through a counting callback.
 * They also cover the C exports of the built shared library and show that a failed write outranks
 * a store fault found after it.
 */
#include <dlfcn.h>
#include <unistd.h>

#include "fixture.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "velevedt.h"

using namespace velevedt_test;

namespace {

constexpr int32_t D = 1224000;
constexpr int32_t kFrom = D;
constexpr int32_t kTo = D + 1439;

class ListsTest : public StoreTest {};

// Records the range, every position and the pump count the library reports; abortAt makes one pump
// request an abort, as a user pressing cancel would.
struct PumpCounter {
    int pumps = 0;
    int abortAt = 0;   // calls the library's abort on this pump
    std::vector<int32_t> positions;
    int32_t lo = -1, hi = -1;
};

// The returned VelProgress points at c, so c must outlive every call that uses it.
VelProgress counting(PumpCounter& c)
{
    return VelProgress{&c,
                       [](void* x, int32_t lo, int32_t hi) {
                           static_cast<PumpCounter*>(x)->lo = lo;
                           static_cast<PumpCounter*>(x)->hi = hi;
                       },
                       [](void* x, int32_t p) { static_cast<PumpCounter*>(x)->positions.push_back(p); },
                       [](void* x) {
                           auto* c = static_cast<PumpCounter*>(x);
                           if (++c->pumps == c->abortAt)
                               velevedt::requestAbort();
                       }};
}

} // namespace

TEST_F(ListsTest, ListsTheCardsEventsWithTheirStates)
{
    events(1, D + 1000, {{D - 5, 5, 0}, {D + 470, 5, 0}, {D + 470, 6, 0}, {D + 990, 5, 1}});
    events(3, D + 1000, {{D + 470, 5, 1}});
    events(0, D + 900, {{D + 600, 5, 2}, {D + 900, 5, 0}});
    marks(D + 1000, {{{D + 600, 5, 2}, 0},    // a deleted manual event still shows as manual
                     {{D + 990, 5, 1}, 1}});
    // D-5 is before the period and card 6 is another card, so neither shows; the marked manual
    // event still gives state 2 because reader 0 gets 2 before deletion is looked at.
    EXPECT_EQ(list(kFrom, kTo, 5), (std::vector<ListRec>{{D + 470, 0, 1, 0},
                                                         {D + 470, 0, 3, 1},
                                                         {D + 600, 2, 0, 2},
                                                         {D + 900, 2, 0, 0},
                                                         {D + 990, 1, 1, 1}}));
}

TEST_F(ListsTest, WithoutReader0NeitherMarksNorManualEventsAreListed)
{
    events(1, D + 1000, {{D + 470, 5, 0}});
    events(0, D + 900, {{D + 600, 5, 2}});
    marks(D + 1000, {{{D + 470, 5, 0}, 1}});
    // With reader 0 cleared, its manual event is filtered out, and because marks apply only with
    // reader 0 selected, the reader-1 mark is ignored.
    readers[0] = 0;
    EXPECT_EQ(list(kFrom, kTo, 5), (std::vector<ListRec>{{D + 470, 0, 1, 0}}));
}

TEST_F(ListsTest, NoEventFilesGiveAnEmptyList)
{
    // r starts at 99 so a call that never set it would fail the check; an empty store still
    // creates an empty .EVL.
    uint8_t r = 99;
    EXPECT_TRUE(list(kFrom, kTo, 5, &r).empty());
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(std::filesystem::exists(base() + ".EVL"));
}

TEST_F(ListsTest, EventsOutOfOrderGive4AndKeepWhatWasListed)
{
    // D+50 after D+100 breaks minute order: the pass ends with 4, but the D+100 record already
    // buffered is still flushed.
    events(1, D + 1000, {{D + 100, 5, 0}, {D + 50, 5, 1}});
    uint8_t r = 0;
    auto got = list(kFrom, kTo, 5, &r);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(got, (std::vector<ListRec>{{D + 100, 0, 1, 0}}));
}

TEST_F(ListsTest, ADamagedStoreFileGives2)
{
    events(1, D + 1000, {{D + 100, 5, 0}});
    // Twelve bytes are not a whole number of 5-byte records, so the store gives 2.
    testing_support::writeFile(store() / eventstore::eventFileName(D + 2000, 1), std::string(12, '\0'));
    uint8_t r = 0;
    list(kFrom, kTo, 5, &r);
    EXPECT_EQ(r, 2);
}

TEST_F(ListsTest, ABusyFileWithTheUserPressingCancelEndsWith63)
{
    events(1, D + 1000, {{D + 100, 5, 0}});
    platform::FakeClock fake;
    platform::ScopedClock scoped(fake);
    // With no sharing, the library cannot open this file and waits, pumping progress between
    // tries.
    auto holder = platform::File::open((store() / eventstore::eventFileName(D + 1000, 1)).string(),
                                       platform::Access::ReadWrite, platform::Share::None,
                                       platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    velevedt::requestAbort();   // a stale request is cleared when the list starts
    PumpCounter c;
    // The fourth pump requests the abort.
    c.abortAt = 4;
    VelProgress p = counting(c);
    uint8_t r = 0;
    EXPECT_TRUE(list(kFrom, kTo, 5, &r, &p).empty());
    EXPECT_EQ(r, 63);
    EXPECT_EQ(c.lo, 0);
    EXPECT_EQ(c.hi, 100);
    EXPECT_EQ(c.positions.back(), 100);
    EXPECT_EQ(fake.sleeps, 2u);   // pumps 2 and 3 were followed by a wait, pump 4 aborted
}

TEST_F(ListsTest, TheListIsPumpedEvery100MsAndCanBeAborted)
{
    std::vector<eventstore::EventRecord> recs;
    for (int i = 0; i < 50; ++i)
        recs.push_back({D + i * 10, 5, 0});
    events(1, D + 490, recs);
    platform::FakeClock fake;
    fake.tickStep = 30;   // time moves on with every look at the clock
    platform::ScopedClock scoped(fake);
    PumpCounter c;
    // The third pump requests the abort; the pass ends with 63 after listing some but not all of
    // the 50 events.
    c.abortAt = 3;
    VelProgress p = counting(c);
    uint8_t r = 0;
    auto got = list(kFrom, kTo, 5, &r, &p);
    EXPECT_EQ(r, 63);
    EXPECT_FALSE(got.empty());
    EXPECT_LT(got.size(), 50u);
    ASSERT_GE(c.positions.size(), 3u);
    // runPass clamps every position to 0..100.
    for (int32_t pos : c.positions) {
        EXPECT_GE(pos, 0);
        EXPECT_LE(pos, 100);
    }
}

TEST_F(ListsTest, ExportWithNoFilesGives0AndAnEmptyFile)
{
    cards.fill(1);
    EXPECT_TRUE(exported(kFrom, kTo).empty());
}

TEST_F(ListsTest, ExportLeavesDeletedEventsOutOnlyWhenReader0IsSelected)
{
    cards.fill(1);
    // With reader 0 selected, marks apply and the deleted D+100 event is left out; with it
    // cleared, marks are ignored and both events are exported.
    events(2, D + 1000, {{D + 100, 5, 0}, {D + 200, 5, 1}});
    marks(D + 1000, {{{D + 100, 5, 0}, 2}});
    EXPECT_EQ(exported(kFrom, kTo), (std::vector<ExportRec>{{D + 200, 5, 1, 2}}));
    readers[0] = 0;
    EXPECT_EQ(exported(kFrom, kTo), (std::vector<ExportRec>{{D + 100, 5, 0, 2}, {D + 200, 5, 1, 2}}));
}

TEST_F(ListsTest, ExportTakesAnEventAtExactlyToAndStopsAtTheFirstAfterIt)
{
    cards.fill(1);
    // kFrom-1 is skipped and kTo+1 ends the pass, so the later out-of-order file is never reached
    // and the result is 0.
    events(1, kTo + 1, {{kFrom - 1, 5, 0}, {kFrom, 5, 0}, {kTo, 5, 1}, {kTo + 1, 5, 0}});
    // A later file with events out of order is no longer read at all.
    events(1, kTo + 500, {{kTo + 400, 5, 0}, {kTo + 300, 5, 0}});
    EXPECT_EQ(exported(kFrom, kTo), (std::vector<ExportRec>{{kFrom, 5, 0, 1}, {kTo, 5, 1, 1}}));
}

TEST_F(ListsTest, ExportOfCard5OnlyTakesItsEventsFromEverySelectedReaderInTimeOrder)
{
    // Only card 5 is selected and reader 9 is cleared; output runs by minute across readers, with
    // reader 1 before reader 7 at D+100.
    cards[5] = 1;
    events(1, D + 1000, {{D + 100, 5, 0}, {D + 100, 6, 0}, {D + 300, 5, 1}});
    events(7, D + 1000, {{D + 100, 5, 1}, {D + 200, 4, 0}, {D + 250, 5, 2}});
    events(0, D + 1000, {{D + 150, 5, 0}});
    events(9, D + 1000, {{D + 120, 5, 0}});
    readers[9] = 0;
    EXPECT_EQ(exported(kFrom, kTo), (std::vector<ExportRec>{{D + 100, 5, 0, 1},
                                                            {D + 100, 5, 1, 7},
                                                            {D + 150, 5, 0, 0},
                                                            {D + 250, 5, 2, 7},
                                                            {D + 300, 5, 1, 1}}));
}

TEST_F(ListsTest, ExportNeverTakesCardsAbove999)
{
    cards.fill(1);
    // Card 1000 fails the card-mask size check even though every mask entry is set, while 999
    // passes.
    events(1, D + 1000, {{D + 100, 1000, 0}, {D + 100, 999, 0}});
    EXPECT_EQ(exported(kFrom, kTo), (std::vector<ExportRec>{{D + 100, 999, 0, 1}}));
}

// The shared library as a program loads it: by file name, through the
// current directory as the data directory.
TEST_F(ListsTest, TheSharedLibraryExportsTheZgreFunctions)
{
    // Loaded by file name as a program would load it; only the C entry points may be visible.
    void* lib = dlopen(VELEVEDT_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto getVersion = reinterpret_cast<decltype(&ZGRE_GetVersion)>(dlsym(lib, "ZGRE_GetVersion"));
    auto addEvents = reinterpret_cast<decltype(&ZGRE_AddEvents)>(dlsym(lib, "ZGRE_AddEvents"));
    auto getEvents = reinterpret_cast<decltype(&ZGRE_GetEvents)>(dlsym(lib, "ZGRE_GetEvents"));
    ASSERT_TRUE(getVersion && addEvents && getEvents && dlsym(lib, "ZGRE_Abort") &&
                dlsym(lib, "ZGRE_DelEvents") && dlsym(lib, "ZGRE_ExportEvents"));
    // The core's C++ addEvents symbol must not be exported.
    EXPECT_EQ(dlsym(lib, "_ZN8velevedt9addEventsERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_iii"),
              nullptr);

    uint8_t major = 0, minor = 0;
    int32_t iface = 0;
    EXPECT_EQ(getVersion(&major, &minor, &iface), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(iface, 2);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The C functions use "." as the data directory, so the test works from inside the data tree
    // and then returns.
    ASSERT_EQ(chdir(dane().c_str()), 0);
    writeAdd({{D + 60, 0}});
    EXPECT_EQ(addEvents(base().c_str(), kFrom, kTo, 5), 0);
    EXPECT_EQ(getEvents(base().c_str(), kFrom, kTo, 5, readers.data(), nullptr), 0);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(std::filesystem::exists(store() / eventstore::eventFileName(D + 60, 0, true)));
    // One 8-byte list record for the one added event.
    EXPECT_EQ(testing_support::readFile(base() + ".EVL").size(), 8u);
    dlclose(lib);
}

// A write that fails comes before any later fault of the store: the run has
// to report the file error, not the fault found after it.
TEST_F(ListsTest, AFailedWriteGives1EvenWhenTheStoreLaterGoesBackInTime)
{
    // Every write to /dev/full fails.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    cards[5] = 1;
    // D+50 after D+100 would give 4, but the D+100 record was due first and its flush fails, so
    // the result is 1.
    events(1, D + 1000, {{D + 100, 5, 0}, {D + 50, 5, 1}});
    uint8_t r = velevedt::exportEvents(dane(), "/dev/full", kFrom, kTo, cards.data(), readers.data(), nullptr);
    EXPECT_EQ(r, 1);
    // The .EVL path links to /dev/full, so getEvents' writes fail the same way.
    std::filesystem::create_symlink("/dev/full", base() + ".EVL");
    r = velevedt::getEvents(dane(), base(), kFrom, kTo, 5, readers.data(), nullptr);
    EXPECT_EQ(r, 1);
}

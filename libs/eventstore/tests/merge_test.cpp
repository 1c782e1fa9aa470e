/*
 * Checks the merged reading of the event store through EventMerge. Each test writes event files,
 * named by minute and reader, and deletion-mark files into a temporary data tree. It then opens a
 * merge with a reader mask and a start minute, and compares the live events it yields and the code
 * that ends the stream. The cases cover file-name filtering, ordering across readers, deletion
 * marks, damaged files, time going backwards, busy files waited on through a progress pump, and
 * the abort flag.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "eventstore/codec.h"
#include "eventstore/merge.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "testing/temp_tree.h"

using namespace eventstore;
using testing_support::TempDataTree;
using testing_support::writeFile;

namespace {

// One delivered event, cut down to the fields the tests compare; the defaulted equality lets whole
// vectors be checked with EXPECT_EQ.
struct Ev {
    int32_t minute;
    uint16_t card;
    uint8_t type;
    uint8_t reader;
    bool operator==(const Ev&) const = default;
};

// Lets gtest print an Ev when a comparison fails; type and reader go through int so they print as
// numbers, not as characters.
std::ostream& operator<<(std::ostream& os, const Ev& e)
{
    return os << "{" << e.minute << "," << e.card << "," << int(e.type) << ",r" << int(e.reader) << "}";
}

class MergeTest : public ::testing::Test {
protected:
    TempDataTree tree;
    std::array<uint8_t, kReaderMaskSize> mask{};

    // Every reader starts selected; tests clear or set single entries to narrow the set.
    MergeTest() { mask.fill(1); }

    std::filesystem::path store() const { return tree.dane() / "ODCZYTY"; }

    void events(int reader, int32_t nameMinute, std::vector<EventRecord> recs)
    {
        // The name takes the name minute and the reader, but the records inside may hold earlier
        // minutes than the name, and several tests rely on that.
        writeFile(store() / eventFileName(nameMinute, reader), encodeEventRecords(recs));
    }
    void marks(int32_t nameMinute, std::vector<DeletionMark> m)
    {
        writeFile(store() / markFileName(nameMinute), encodeDeletionMarks(m));
    }

    MergeOptions options(int32_t from = 0)
    {
        MergeOptions o;
        o.dataDir = tree.dane().string();
        o.from = from;
        // The options hold a pointer to the fixture's array, so changes to mask made after this
        // call still reach the merge.
        o.readerMask = mask.data();
        return o;
    }

    // Every live event from `from` on; `result` gets the code that ended it.
    std::vector<Ev> live(const MergeOptions& o, uint8_t& result, int32_t skip = 0)
    {
        EventMerge m;
        std::vector<Ev> out;
        result = m.open(o);
        MergedEvent ev;
        // If open fails, nextLive is never called and result keeps open's code; otherwise the loop
        // stops at the first code other than kOk, which is kNoEvents at a normal end.
        while (result == kOk && (result = m.nextLive(ev, skip)) == kOk)
            out.push_back(Ev{ev.minute, ev.card, ev.type, ev.reader});
        return out;
    }
};

} // namespace

TEST_F(MergeTest, NoFilesAtAllOrNoneOfASelectedReaderGives65)
{
    uint8_t r = 0;
    EXPECT_TRUE(live(options(), r).empty());
    EXPECT_EQ(r, kNoEvents);

    // Reader 3 has a file but only reader 4 is selected, so open itself reports no events.
    events(3, 100, {{100, 1, 0}});
    mask.fill(0);
    mask[4] = 1;
    EventMerge m;
    EXPECT_EQ(m.open(options()), kNoEvents);
    EXPECT_FALSE(m.hasActiveStreams());
}

TEST_F(MergeTest, NamesOutsideTheStoreAreIgnored)
{
    events(1, 200, {{200, 7, 0}});
    writeFile(store() / "00000000.011", encodeEventRecords({{5, 7, 0}}));     // minute 0
    writeFile(store() / "000000C0.012", encodeEventRecords({{6, 7, 0}}));     // not ending in 1
    writeFile(store() / "000000C0.FB1", encodeEventRecords({{7, 7, 0}}));     // reader 251
    writeFile(store() / "000000C0.0G1", "garbage");                           // no hex
    uint8_t r = 0;
    // Only the well-formed name for reader 1 counts; the four other files add no events and cause
    // no error.
    auto got = live(options(), r);
    EXPECT_EQ(r, kNoEvents);
    EXPECT_EQ(got, (std::vector<Ev>{{200, 7, 0, 1}}));
}

TEST_F(MergeTest, FilesNamedBeforeFromAreNeverOpened)
{
    // A damaged file named before `from` would give 2 if it were looked at.
    writeFile(store() / eventFileName(50, 1), "123");
    events(1, 120, {{90, 1, 0}, {100, 1, 1}, {120, 2, 0}});
    uint8_t r = 0;
    auto got = live(options(100), r, 100);
    EXPECT_EQ(r, kNoEvents);
    // The file named 120 is read whole; its record before `from` is passed over.
    EXPECT_EQ(got, (std::vector<Ev>{{100, 1, 1, 1}, {120, 2, 0, 1}}));
}

TEST_F(MergeTest, OrderIsMinuteThenReaderThenFileOrder)
{
    // Reader 0's file named 30 still yields minute 10 before reader 1, so order follows each
    // record's minute rather than the file name; within minute 10 the readers come as 0, 1, 3.
    events(3, 10, {{5, 9, 0}, {10, 1, 0}});
    events(3, 20, {{20, 1, 1}});
    events(1, 10, {{10, 8, 1}, {10, 8, 2}});
    events(0, 30, {{10, 4, 0}, {30, 4, 1}});
    uint8_t r = 0;
    auto got = live(options(), r);
    EXPECT_EQ(r, kNoEvents);
    EXPECT_EQ(got, (std::vector<Ev>{{5, 9, 0, 3},
                                    {10, 4, 0, 0},
                                    {10, 8, 1, 1},
                                    {10, 8, 2, 1},
                                    {10, 1, 0, 3},
                                    {20, 1, 1, 3},
                                    {30, 4, 1, 0}}));
}

TEST_F(MergeTest, AMarkDeletesOnlyTheEventEqualInEveryField)
{
    events(2, 100, {{50, 5, 0}, {60, 5, 1}, {70, 5, 0}, {100, 6, 1}});
    // A deleted event is not dropped: it comes back with type 255.
    marks(60, {{{50, 5, 1}, 2},     // other type
               {{60, 5, 1}, 2}});   // this one
    marks(100, {{{70, 5, 0}, 3},    // other reader
                {{100, 6, 1}, 2}}); // found in the second mark file
    uint8_t r = 0;
    auto got = live(options(), r);
    EXPECT_EQ(r, kNoEvents);
    EXPECT_EQ(got, (std::vector<Ev>{{50, 5, 0, 2}, {60, 5, 255, 2}, {70, 5, 0, 2}, {100, 6, 255, 2}}));
}

TEST_F(MergeTest, WithoutMarkFilesNothingIsDeleted)
{
    events(2, 100, {{50, 5, 0}});
    uint8_t r = 0;
    auto got = live(options(), r);
    EXPECT_EQ(got, (std::vector<Ev>{{50, 5, 0, 2}}));
}

TEST_F(MergeTest, MarksAreReadOnlyWithReader0WhenThatVariantIsAsked)
{
    events(2, 100, {{50, 5, 0}});
    marks(100, {{{50, 5, 0}, 2}});
    auto o = options();
    o.marksOnlyWithReader0 = true;
    // o keeps a pointer to mask, so clearing entry 0 here changes what the merge sees without
    // building the options again.
    mask[0] = 0;
    uint8_t r = 0;
    EXPECT_EQ(live(o, r), (std::vector<Ev>{{50, 5, 0, 2}}));
    mask[0] = 1;
    EXPECT_EQ(live(o, r), (std::vector<Ev>{{50, 5, 255, 2}}));
    // velrprt's merge always applies the marks
    mask[0] = 0;
    EXPECT_EQ(live(options(), r), (std::vector<Ev>{{50, 5, 255, 2}}));
}

TEST_F(MergeTest, AStoreFileOfAWrongSizeGives2BeforeAnyEvent)
{
    events(1, 100, {{50, 5, 0}});
    // A 12-byte file of zeros is a wrong size, so open fails before any event is read.
    writeFile(store() / eventFileName(200, 1), std::string(12, '\0'));
    EventMerge m;
    EXPECT_EQ(m.open(options()), kBadStructure);

    TempDataTree other;
    writeFile(other.dane() / "ODCZYTY" / eventFileName(100, 1), encodeEventRecords({{50, 5, 0}}));
    // A second tree has a sound event file but a 7-byte mark file, so mark files are size-checked
    // at open too; the same EventMerge object is opened again.
    writeFile(other.dane() / "ODCZYTY" / markFileName(100), std::string(7, '\0'));
    auto o = options();
    o.dataDir = other.dane().string();
    EXPECT_EQ(m.open(o), kBadStructure);
}

TEST_F(MergeTest, TimeGoingBackwardsGives4)
{
    // The first event is delivered, then the step from 90 back to 80 ends the stream with
    // kOutOfOrder.
    events(1, 100, {{90, 1, 0}, {80, 1, 0}});
    uint8_t r = 0;
    auto got = live(options(), r);
    EXPECT_EQ(r, kOutOfOrder);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(MergeTest, ABusyFileIsWaitedForWithThePumpAndAbortEndsItWith63)
{
    events(1, 100, {{50, 5, 0}});
    platform::FakeClock fake;
    platform::ScopedClock sc(fake);
    // Holding the file open with Share::None keeps the merge from opening it, so open has to wait.
    auto holder = platform::File::open((store() / eventFileName(100, 1)).string(), platform::Access::ReadWrite,
                                       platform::Share::None, platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());

    struct Ctx {
        int pumps = 0;
        bool abort = false;
    } ctx;
    // The fourth field is the pump, called with the first field as its argument; its third call
    // sets the abort flag.
    VelProgress progress{&ctx, nullptr, nullptr, [](void* c) {
                             auto* x = static_cast<Ctx*>(c);
                             if (++x->pumps == 3)
                                 x->abort = true;
                         }};
    auto o = options();
    o.progress = &progress;
    o.aborted = [&] { return ctx.abort; };
    EventMerge m;
    EXPECT_EQ(m.open(o), kAborted);
    EXPECT_EQ(ctx.pumps, 3);
    // The sequence is pump, sleep, pump, sleep, pump, then abort: two sleeps of 100 each make the
    // 200.
    EXPECT_EQ(fake.sleeps, 2u);
    EXPECT_EQ(fake.slept, 200u);
}

TEST_F(MergeTest, ABusyFileIsReadOnceItsHolderLetsGo)
{
    events(1, 100, {{50, 5, 0}});
    platform::FakeClock fake;
    platform::ScopedClock sc(fake);
    auto holder = platform::File::open((store() / eventFileName(100, 1)).string(), platform::Access::ReadWrite,
                                       platform::Share::None, platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    struct Ctx {
        int pumps = 0;
        platform::File* holder;
    } ctx{0, &holder};
    VelProgress progress{&ctx, nullptr, nullptr, [](void* c) {
                             auto* x = static_cast<Ctx*>(c);
                             if (++x->pumps == 5)
                                 x->holder->close();
                         }};
    auto o = options();
    o.progress = &progress;
    // With abort off during open and the flag always false, only the holder's release can end the
    // wait.
    o.abortDuringOpen = false;
    o.aborted = [] { return false; };
    uint8_t r = 0;
    EXPECT_EQ(live(o, r), (std::vector<Ev>{{50, 5, 0, 1}}));
    EXPECT_EQ(r, kNoEvents);
    // A sleep follows each of the five pumps, including the pump that released the file.
    EXPECT_EQ(fake.sleeps, 5u);
}

TEST_F(MergeTest, TheAbortFlagIsLookedAtDuringTheListingOnlyWhenAsked)
{
    events(1, 100, {{50, 5, 0}});
    auto o = options();
    o.aborted = [] { return true; };
    EventMerge m;
    EXPECT_EQ(m.open(o), kAborted);
    o.abortDuringOpen = false;
    // open succeeds with the flag still true, because it is looked at during the listing only when
    // abortDuringOpen is set.
    EXPECT_EQ(m.open(o), kOk);
}

TEST_F(MergeTest, ChainsOfFilesAreReadInNameOrder)
{
    events(4, 30, {{21, 1, 0}, {30, 1, 1}});
    // The files are written out of name order, so the result shows that the merge sorts them by
    // name.
    events(4, 10, {{1, 1, 0}, {10, 1, 1}});
    events(4, 20, {{11, 1, 0}, {20, 1, 1}});
    // An empty file for reader 4, named 40, adds no events and raises no error.
    writeFile(store() / eventFileName(40, 4), "");   // empty files take no part
    uint8_t r = 0;
    auto got = live(options(), r);
    ASSERT_EQ(r, kNoEvents);
    std::vector<int32_t> minutes;
    for (auto& e : got)
        minutes.push_back(e.minute);
    EXPECT_EQ(minutes, (std::vector<int32_t>{1, 10, 11, 20, 21, 30}));
}

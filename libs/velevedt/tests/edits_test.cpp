/*
 * Tests of addEvents and delEvents on a store built in a temporary tree. They cover where new
 * manual events and deletion marks land and how new files are named. They also check that
 * unchanged files keep their inode while changed ones are replaced by rename, and that bad input
 * (code 2), a missing input file or a failed write (code 1) leave every store byte as it was. Each
 * test writes <base>.ADD or <base>.DEL through the fixture, calls the core for card 5 over one
 * period, then reads the store back or lists it through getEvents.
 */
#include <sys/stat.h>

#include <cerrno>

#include "fixture.h"
#include "platform/clock.h"
#include "platform/file.h"

using namespace velevedt_test;
using eventstore::DeletionMark;
using eventstore::EventRecord;

namespace {

// The period runs from D to D+1439 inclusive, 1440 minutes.
constexpr int32_t D = 1224000;          // a day's first minute
constexpr int32_t kFrom = D;
constexpr int32_t kTo = D + 1439;

// The inode tells a file rewritten by rename (new inode) from one left in place; a failed stat
// gives 0.
ino_t inodeOf(const std::filesystem::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Records count as equal when compareEventOrder finds them so, not field by field; a size mismatch
// fails at once.
bool sameEvents(const std::vector<EventRecord>& a, const std::vector<EventRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (eventstore::compareEventOrder(a[i], b[i]) != 0)
            return false;
    return true;
}

class EditsTest : public StoreTest {};

} // namespace

TEST_F(EditsTest, AddsWithoutAnyManualFileGoIntoOneNewLowerCaseFile)
{
    // The card comes from the call, not the .ADD file; with no reader-0 file present, the library
    // creates one.
    writeAdd({{D + 60, 0}, {D + 120, 1}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    auto snap = snapshot();
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap.begin()->first, "012adb80.001");   // 1224120
    EXPECT_EQ(snap.begin()->second, eventstore::encodeEventRecords({{D + 60, 5, 0}, {D + 120, 5, 1}}));
}

TEST_F(EditsTest, MarksWithoutAnyMarkFileGoIntoOneNewFileNamedAfterTheLast)
{
    // Each .DEL record carries its own reader, which goes into the mark, while the card again
    // comes from the call.
    writeDel({{D + 60, 0, 3}, {D + 120, 1, 1}});
    ASSERT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 0);
    auto snap = snapshot();
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap.begin()->first, "012ADB80.002");
    EXPECT_EQ(snap.begin()->second,
              eventstore::encodeDeletionMarks({{{D + 60, 5, 0}, 3}, {{D + 120, 5, 1}, 1}}));
}

TEST_F(EditsTest, NewEventsArePlacedByMinuteCardAndType)
{
    // The one reader-0 file, named D+1000, covers every added minute, so all three additions go
    // into it.
    events(0, D + 1000, {{D + 480, 3, 0}, {D + 480, 9, 0}, {D + 1000, 7, 1}});
    // same minute given as business exit then entry: the library orders them by type
    writeAdd({{D + 480, 2}, {D + 480, 0}, {D + 600, 1}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    auto got = eventsIn(eventstore::eventFileName(D + 1000, 0));
    // Order is by minute, then card (3, 5, 9 at D+480), then type within a card (0 before 2),
    // whatever order the .ADD file gave.
    EXPECT_TRUE(sameEvents(got, {{D + 480, 3, 0},
                                 {D + 480, 5, 0},
                                 {D + 480, 5, 2},
                                 {D + 480, 9, 0},
                                 {D + 600, 5, 1},
                                 {D + 1000, 7, 1}}));
    EXPECT_EQ(snapshot().size(), 1u);   // no new file
}

TEST_F(EditsTest, AnEmptyAddFileRemovesOnlyTheCardsEventsOfThePeriod)
{
    // Only card 5's events inside [kFrom, kTo] are replaced: D-10 lies before the period and card
    // 6 is another card, so both stay while D+100 and D+600 of card 5 go.
    events(0, D + 600, {{D - 10, 5, 0}, {D + 100, 5, 0}, {D + 100, 6, 0}, {D + 600, 5, 1}});
    events(0, D + 900, {{D + 900, 5, 1}});
    writeAdd({});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 600, 0)), {{D - 10, 5, 0}, {D + 100, 6, 0}}));
    // every record of this file was the card's: it stays, empty
    auto emptied = store() / eventstore::eventFileName(D + 900, 0);
    ASSERT_TRUE(std::filesystem::exists(emptied));
    EXPECT_EQ(std::filesystem::file_size(emptied), 0u);
}

TEST_F(EditsTest, AnEmptiedFileStillTakesRecordsOfItsSpan)
{
    // The empty D+900 file still takes D+800, while D+1000 lies past it and goes into the D+2000
    // file ahead of its record.
    events(0, D + 900, {});
    events(0, D + 2000, {{D + 2000, 1, 0}});
    writeAdd({{D + 800, 0}, {D + 1000, 1}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 900, 0)), {{D + 800, 5, 0}}));
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 2000, 0)), {{D + 1000, 5, 1}, {D + 2000, 1, 0}}));
}

TEST_F(EditsTest, RecordsAfterTheLastFileGoIntoANewFileAndEarlierOnesStayPut)
{
    // D+200 goes into the D+300 file in front of its record; D+700 and D+800 lie after every
    // existing file and go into one new file named after the later, D+800.
    events(0, D + 300, {{D + 300, 8, 0}});
    writeAdd({{D + 200, 0}, {D + 700, 1}, {D + 800, 0}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 300, 0)), {{D + 200, 5, 0}, {D + 300, 8, 0}}));
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 800, 0, true)), {{D + 700, 5, 1}, {D + 800, 5, 0}}));
}

TEST_F(EditsTest, AGivenTwiceRecordIsStoredOnce)
{
    // The same record given twice in one input file is kept once, both for events and for marks.
    writeAdd({{D + 60, 1}, {D + 60, 1}});
    writeDel({{D + 60, 1, 2}, {D + 60, 1, 2}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    ASSERT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_EQ(eventsIn(eventstore::eventFileName(D + 60, 0, true)).size(), 1u);
    EXPECT_EQ(marksIn(eventstore::markFileName(D + 60)).size(), 1u);
}

TEST_F(EditsTest, FilesAnEditDoesNotChangeAreLeftUntouched)
{
    events(0, D - 100, {{D - 100, 5, 0}});   // named before the period: not even looked at
    events(0, D + 600, {{D + 600, 5, 0}});
    events(0, D + 5000, {{D + 5000, 5, 0}});  // after the period
    const auto early = store() / eventstore::eventFileName(D - 100, 0);
    const auto changed = store() / eventstore::eventFileName(D + 600, 0);
    const auto late = store() / eventstore::eventFileName(D + 5000, 0);
    // Inodes are taken before any edit so each file can later be checked for being kept or
    // replaced.
    const ino_t earlyIno = inodeOf(early), changedIno = inodeOf(changed), lateIno = inodeOf(late);

    writeAdd({{D + 600, 0}});   // the same event again: the store does not change
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_EQ(inodeOf(changed), changedIno);
    // A new type at the same minute does change card 5's events, so the D+600 file is rewritten
    // holding only the new record.
    writeAdd({{D + 600, 1}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    EXPECT_NE(inodeOf(changed), changedIno);   // rewritten by rename
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 600, 0)), {{D + 600, 5, 1}}));
    EXPECT_EQ(inodeOf(early), earlyIno);
    EXPECT_EQ(inodeOf(late), lateIno);
}

TEST_F(EditsTest, NewMarksArePlacedInTheOrderTheMergeConsumesThem)
{
    // Readers 1, 2 and 4 each have a D+480 event; marks for readers 1 and 4 already exist, so the
    // new reader-2 mark has to land between them.
    events(1, D + 1000, {{D + 480, 3, 0}});
    events(2, D + 1000, {{D + 480, 5, 0}});
    events(4, D + 1000, {{D + 480, 3, 0}});
    marks(D + 1000, {{{D + 480, 3, 0}, 1}, {{D + 480, 3, 0}, 4}});
    writeDel({{D + 480, 0, 2}});
    ASSERT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 0);
    auto m = marksIn(eventstore::markFileName(D + 1000));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].reader, 1);
    EXPECT_EQ(m[1].reader, 2);
    EXPECT_EQ(m[1].event.card, 5);
    EXPECT_EQ(m[2].reader, 4);

    // and the merge finds every one of them
    EXPECT_EQ(list(kFrom, kTo, 5), (std::vector<ListRec>{{D + 480, 1, 2, 0}}));
    // State 1 means deleted: card 5's reader-2 event and both of card 3's events are found with
    // their marks.
    EXPECT_EQ(list(kFrom, kTo, 3), (std::vector<ListRec>{{D + 480, 1, 1, 0}, {D + 480, 1, 4, 0}}));
}

// Every case must be refused as a whole with code 2 before anything is written; snapshot compares
// names and bytes of every store file.
TEST_F(EditsTest, BadInputGives2AndLeavesTheStoreByteIdentical)
{
    events(0, D + 600, {{D + 100, 5, 0}, {D + 600, 6, 1}});
    marks(D + 600, {{{D + 100, 5, 0}, 1}});
    const auto before = snapshot();

    struct AddCase {
        const char* what;
        std::vector<std::pair<int32_t, uint8_t>> recs;
    };
    // Type 3 is refused, and so is type 7, whose low two bits are also 3.
    const AddCase adds[] = {
        {"minutes going back", {{D + 200, 0}, {D + 100, 1}}},
        {"before the period", {{D - 1, 0}}},
        {"after the period", {{D + 100, 0}, {kTo + 1, 1}}},
        {"type 3", {{D + 100, 3}}},
        {"type 7 (bits 0-1 are 3)", {{D + 100, 7}}},
    };
    for (const auto& c : adds) {
        writeAdd(c.recs);
        EXPECT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 2) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }

    struct DelCase {
        const char* what;
        std::vector<Del> recs;
    };
    // Del input must rise by minute and, within one minute, by reader; each case breaks one of
    // these rules or uses a reader or type that is refused.
    const DelCase dels[] = {
        {"minutes going back", {{D + 200, 0, 1}, {D + 100, 0, 1}}},
        {"readers going back at one minute", {{D + 200, 0, 3}, {D + 200, 0, 1}}},
        {"reader 251", {{D + 200, 0, 251}}},
        {"before the period", {{D - 5, 0, 1}}},
        {"after the period", {{kTo + 1, 0, 1}}},
        {"type 3", {{D + 200, 3, 1}}},
    };
    for (const auto& c : dels) {
        writeDel(c.recs);
        EXPECT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 2) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }

    writeAdd({{D + 100, 0}});
    EXPECT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 1024), 2) << "a card the record cannot hold";
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EditsTest, AMissingInputFileGives1AndChangesNothing)
{
    events(0, D + 600, {{D + 100, 5, 0}});
    const auto before = snapshot();
    // No .ADD or .DEL file exists under base(), so both calls give code 1.
    EXPECT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 1);
    EXPECT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EditsTest, AStoreFileOfAWrongSizeGives2AndChangesNothing)
{
    events(0, D + 600, {{D + 100, 5, 0}});
    // Seven bytes are not a whole number of 5-byte event records, so the add is refused with 2
    // even though its record belongs in the D+600 file.
    testing_support::writeFile(store() / eventstore::eventFileName(D + 900, 0), std::string(7, '\0'));
    const auto before = snapshot();
    writeAdd({{D + 100, 1}});
    EXPECT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 2);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EditsTest, AFailedRewriteLeavesTheFileWhole)
{
    events(0, D + 600, {{D + 100, 5, 0}, {D + 600, 6, 1}});
    const auto before = snapshot();
    writeAdd({{D + 200, 1}});
    // Every write fails with ENOSPC while the hook is set; the hook is cleared before the checks
    // run.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    uint8_t r = velevedt::addEvents(dane(), base(), kFrom, kTo, 5);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(snapshot(), before);   // no temporary file left either
}

TEST_F(EditsTest, ABusyManualFileIsWaitedForUntilItIsFree)
{
    events(0, D + 600, {{D + 100, 5, 0}});
    const auto path = store() / eventstore::eventFileName(D + 600, 0);
    // The open handle keeps the D+600 file busy until the fake clock closes it.
    platform::File holder = platform::File::open(path.string(), platform::Access::Read, platform::Share::Read,
                                                 platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());

    struct ReleasingClock : platform::FakeClock {
        platform::File* holder = nullptr;
        // Sleeps run on the fake clock, so no real time passes; the fourth sleep frees the file
        // and the library's next try succeeds.
        void sleepMs(uint32_t ms) override
        {
            FakeClock::sleepMs(ms);
            if (sleeps == 4)
                holder->close();
        }
    } clock;
    clock.holder = &holder;
    platform::ScopedClock scoped(clock);

    writeAdd({{D + 200, 1}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    // Four waits of 100 ms each, 400 ms in all, before the file was free.
    EXPECT_EQ(clock.sleeps, 4u);
    EXPECT_EQ(clock.slept, 400u);
    EXPECT_TRUE(sameEvents(eventsIn(eventstore::eventFileName(D + 600, 0)), {{D + 200, 5, 1}}));
}

TEST_F(EditsTest, RoundTripShowsExactlyTheEditsAndKeepsOtherCards)
{
    // recorded events of readers 1 and 2, manual events and a mark of card 6
    events(1, D + 1000, {{D + 470, 5, 0}, {D + 475, 6, 0}, {D + 990, 5, 1}, {D + 1000, 6, 1}});
    events(2, D + 800, {{D + 700, 5, 2}, {D + 800, 5, 0}});
    events(0, D + 500, {{D + 300, 5, 0}, {D + 475, 6, 1}, {D + 500, 5, 1}});
    marks(D + 1000, {{{D + 475, 6, 0}, 1}, {{D + 990, 5, 1}, 1}});
    // Captures every other card's manual events and marks, re-encoded, so the edits can be shown
    // to leave them byte for byte.
    auto others = [&] {
        std::vector<EventRecord> ev;
        for (auto& e : eventsIn(eventstore::eventFileName(D + 500, 0)))
            if (e.card != 5)
                ev.push_back(e);
        std::vector<DeletionMark> mk;
        for (auto& m : marksIn(eventstore::markFileName(D + 1000)))
            if (m.event.card != 5)
                mk.push_back(m);
        return std::make_pair(eventstore::encodeEventRecords(ev), eventstore::encodeDeletionMarks(mk));
    };
    const auto othersBefore = others();

    // The add replaces card 5's manual D+300 and D+500 events with D+460 and D+1200; the del marks
    // both reader-2 events and replaces card 5's old D+990 mark.
    writeAdd({{D + 460, 0}, {D + 1200, 1}});
    writeDel({{D + 700, 2, 2}, {D + 800, 0, 2}});
    ASSERT_EQ(velevedt::addEvents(dane(), base(), kFrom, kTo, 5), 0);
    ASSERT_EQ(velevedt::delEvents(dane(), base(), kFrom, kTo, 5), 0);

    // State 2 marks reader 0's manual events, 1 the two marked reader-2 events, and 0 the rest.
    EXPECT_EQ(list(kFrom, kTo, 5), (std::vector<ListRec>{{D + 460, 2, 0, 0},
                                                         {D + 470, 0, 1, 0},
                                                         {D + 700, 1, 2, 2},
                                                         {D + 800, 1, 2, 0},
                                                         {D + 990, 0, 1, 1},   // its old mark was replaced
                                                         {D + 1200, 2, 0, 1}}));
    EXPECT_EQ(others(), othersBefore);
    // Card 6 keeps its manual event (state 2), its marked reader-1 event (state 1) and its
    // unmarked D+1000 event.
    EXPECT_EQ(list(kFrom, kTo, 6), (std::vector<ListRec>{{D + 475, 2, 0, 1},
                                                         {D + 475, 1, 1, 0},
                                                         {D + 1000, 0, 1, 1}}));
}

// The store listing read straight from the folder against the wildcard
// search it stands for, and the merge's choices (which files it looks at,
// which event comes next) against plain reference computations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <tuple>
#include <vector>

#include <sys/stat.h>

#include "eventstore/codec.h"
#include "eventstore/merge.h"
#include "eventstore/store.h"
#include "platform/paths.h"
#include "testing/temp_tree.h"

using namespace eventstore;
using testing_support::TempDataTree;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// What a listing must give: the names the case-folding wildcard search
// finds, parsed, of the kind (and reader), stat'ed, regular files only.
std::vector<std::tuple<std::string, int32_t, int, uint64_t>> referenceListing(const std::string& dir,
                                                                                StoreFileKind kind,
                                                                                std::optional<int> reader)
{
    // A mark search ignores the reader; an event search narrows to one reader's pattern only when
    // a reader is given.
    const std::string pattern = kind == StoreFileKind::Mark ? std::string(kMarkFilePattern)
                                : reader                     ? eventFilePatternOf(*reader)
                                                             : std::string(kEventFilePattern);
    std::vector<std::tuple<std::string, int32_t, int, uint64_t>> out;
    for (const auto& name : platform::findFiles(dir, pattern)) {
        auto parsed = parseStoreName(name);
        // The wildcard also matches names that fail the full parse, and a mark pattern could still
        // let a name of the other kind through, so the parse and kind checks repeat what
        // listStoreFiles does.
        if (!parsed || parsed->kind != kind || (kind == StoreFileKind::Event && reader && parsed->reader != *reader))
            continue;
        struct stat st {};
        // A plain stat follows links, as the folder reading does, so a link to a regular file
        // counts and a dangling one is dropped.
        if (::stat(platform::joinPath(dir, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        out.emplace_back(name, parsed->nameMinute, parsed->reader, static_cast<uint64_t>(st.st_size));
    }
    return out;
}

// Flattens listStoreFiles into the same tuples as the reference, so the two can be compared with a
// single equality check.
std::vector<std::tuple<std::string, int32_t, int, uint64_t>> listing(const std::string& dir, StoreFileKind kind,
                                                                     std::optional<int> reader)
{
    std::vector<std::tuple<std::string, int32_t, int, uint64_t>> out;
    for (const auto& f : listStoreFiles(dir, kind, reader))
        out.emplace_back(f.name, f.parsed.nameMinute, f.parsed.reader, f.size);
    return out;
}

} // namespace

TEST(StoreFolderListing, GivesWhatTheCaseFoldingWildcardSearchGives)
{
    TempDataTree tree;
    const fs::path od = tree.dane() / "ODCZYTY";
    const char* names[] = {
        "0012AB30.051", "0012ab30.051", "0012Ab40.0a1", "0012AB40.0A1", "FFFFFFF0.FF1", "04000000.011",
        "03FFFFF0.011", "00000000.051", "00000010.001", "0012AB31.051", "0012AB30.052", "0012AB30.002",
        "0012ab30.002", "0012AB30.102", "0012AB3.0051", "0012AB30051",  "0012AB30.0510", "x012AB30.051",
        "0012AB30.05 ", "0012AB3G.051", "~zlv012345.tmp~", "0012AB30,051", " 012AB30.051", "0012ÄB30.051",
        "ADDEVENT.TMP", "0012AB60.251", "0012AB60.FB1",
    };
    for (const char* n : names)
        writeFile(od / n, std::string(5, '\0'));
    // Written empty: a zero-size file is still listed, with size 0.
    writeFile(od / "0012AB70.051", "");
    fs::create_directories(od / "0012AB50.051");   // a folder is no file
    fs::create_symlink(od / "0012AB30.051", od / "0012AB80.051");   // followed
    fs::create_symlink(od / "gone", od / "0012AB90.051");           // dangling: left out
    // The link names a mark, but its target is a folder, so both listings drop it.
    fs::create_symlink(od / "0012AB50.051", od / "0012ABA0.002");   // a folder behind a link

    const std::string dir = storeDir(tree.dane().string());
    for (auto kind : {StoreFileKind::Event, StoreFileKind::Mark}) {
        EXPECT_EQ(listing(dir, kind, std::nullopt), referenceListing(dir, kind, std::nullopt));
        if (kind == StoreFileKind::Event) {
            for (int reader : {0, 1, 5, 10, 37, 250, 255})
                EXPECT_EQ(listing(dir, kind, reader), referenceListing(dir, kind, reader)) << reader;
        }
    }
    // The reference really sees the tricky names (the comparison is not vacuous).
    EXPECT_EQ(referenceListing(dir, StoreFileKind::Event, 5).size(), 4u);
    // The two marks are the two spellings of 0012AB30.002. The name with extension 102 and the
    // link to a folder are not counted.
    EXPECT_EQ(referenceListing(dir, StoreFileKind::Mark, std::nullopt).size(), 2u);
}

TEST(StoreFolderListing, AMissingFolderOrAFileInsteadOfAFolderListsNothing)
{
    TempDataTree tree;
    fs::remove_all(tree.dane() / "ODCZYTY");
    EXPECT_TRUE(listStoreFiles(storeDir(tree.dane().string()), StoreFileKind::Event).empty());
    // A file in the folder's place fails the directory open, so the folder lists nothing and
    // regularFileSize gives false even for a name that exists.
    writeFile(tree.dane() / "ODCZYTY", "not a folder");
    EXPECT_TRUE(listStoreFiles(storeDir(tree.dane().string()), StoreFileKind::Event).empty());
    StoreFolder folder(storeDir(tree.dane().string()));
    EXPECT_TRUE(folder.entries().empty());
    uint64_t size = 0;
    EXPECT_FALSE(folder.regularFileSize("ODCZYTY", size));
}

namespace {

class MergeChoiceTest : public ::testing::Test {
protected:
    TempDataTree tree;
    std::array<uint8_t, kReaderMaskSize> mask{};

    // Every reader is selected unless a test clears its slot in the mask.
    MergeChoiceTest() { mask.fill(1); }
    fs::path store() const { return tree.dane() / "ODCZYTY"; }

    MergeOptions options(int32_t from, bool abortAsked)
    {
        MergeOptions o;
        o.dataDir = tree.dane().string();
        o.from = from;
        o.readerMask = mask.data();
        // The abort answer is fixed when the options are built, so each open sees abort either
        // asked throughout or never.
        o.aborted = [abortAsked] { return abortAsked; };
        return o;
    }
    uint8_t openResult(const MergeOptions& o)
    {
        // A fresh merge for each call, so no state carries over from one open to the next.
        EventMerge m;
        return m.open(o);
    }
};

} // namespace

// With the abort flag already on, a listing that looks at its files one by
// one ends at the first file (in name order), unless that very file is a
// damaged one of the period.
TEST_F(MergeChoiceTest, AnAbortAskedBeforeTheListingEndsItAtItsFirstFile)
{
    // Twelve bytes are not a whole number of 5-byte records. Named at `from`, this file lies in
    // the period, and as the first file by name it is reported as damaged whether or not an abort
    // was asked.
    writeFile(store() / eventFileName(100, 1), std::string(12, '\0'));   // damaged, of the period
    writeFile(store() / eventFileName(200, 1), encodeEventRecords({{150, 5, 0}}));
    EXPECT_EQ(openResult(options(100, true)), kBadStructure);
    EXPECT_EQ(openResult(options(100, false)), kBadStructure);

    // A file named before `from` comes first by name: the abort wins.
    writeFile(store() / eventFileName(50, 1), encodeEventRecords({{50, 5, 0}}));
    EXPECT_EQ(openResult(options(100, true)), kAborted);
    EXPECT_EQ(openResult(options(100, false)), kBadStructure);

    // So does a file of a reader that is not selected.
    fs::remove(store() / eventFileName(50, 1));
    // Minute 60 gives "000003C0.001", again ahead of the damaged file by name. With reader 0
    // cleared from the mask, its file is skipped, but it is still where the abort is seen.
    writeFile(store() / eventFileName(60, 0), encodeEventRecords({{60, 5, 0}}));
    mask[0] = 0;
    EXPECT_EQ(openResult(options(100, true)), kAborted);
    EXPECT_EQ(openResult(options(100, false)), kBadStructure);
}

TEST_F(MergeChoiceTest, OnlyHistoryBeforeFromGives65UnlessAnAbortWasAsked)
{
    // An empty store has no file at which to check the abort, so the answer is no events.
    EXPECT_EQ(openResult(options(100, true)), kNoEvents);   // nothing to list at all
    writeFile(store() / eventFileName(50, 1), encodeEventRecords({{50, 5, 0}}));
    writeFile(store() / eventFileName(60, 2), std::string(7, '\0'));   // damaged, never looked at
    EXPECT_EQ(openResult(options(100, false)), kNoEvents);
    // The abort is seen at the file named 50 before open ends with no events; abortDuringOpen set
    // to false leaves that check out.
    EXPECT_EQ(openResult(options(100, true)), kAborted);
    auto o = options(100, true);
    o.abortDuringOpen = false;
    EXPECT_EQ(openResult(o), kNoEvents);
}

TEST_F(MergeChoiceTest, FilesNamedExactlyAtFromTakePartAndTheMinuteBeforeDoesNot)
{
    // The names bound the events they hold: a file named at `from` can hold
    // events of `from` itself; one named a minute earlier cannot.
    writeFile(store() / eventFileName(99, 1), encodeEventRecords({{99, 5, 0}}));
    writeFile(store() / eventFileName(100, 1), encodeEventRecords({{100, 5, 1}}));
    // Damaged files named before `from` are passed over by name alone, so open still succeeds.
    writeFile(store() / eventFileName(99, 2), std::string(3, '\0'));   // damaged, never looked at
    writeFile(store() / markFileName(99), encodeDeletionMarks({{{100, 5, 1}, 1}}));
    writeFile(store() / markFileName(98), std::string(5, '\0'));       // damaged, never looked at
    EventMerge m;
    ASSERT_EQ(m.open(options(100, false)), kOk);
    MergedEvent ev;
    // The second argument is 100 in every call here.
    ASSERT_EQ(m.nextLive(ev, 100), kOk);
    EXPECT_EQ(ev.minute, 100);
    EXPECT_EQ(ev.type, 1);   // the mark in the file named 99 is never read
    EXPECT_EQ(m.nextLive(ev, 100), kNoEvents);

    // A mark file named at `from` is read, and it turns the matching event of reader 1 into a
    // deleted one.
    writeFile(store() / markFileName(100), encodeDeletionMarks({{{100, 5, 1}, 1}}));
    ASSERT_EQ(m.open(options(100, false)), kOk);
    ASSERT_EQ(m.nextLive(ev, 100), kOk);
    EXPECT_EQ(ev.type, kDeletedType);
}

// Random stores of many readers and chains of files, in both spellings of
// the names: the merge must hand out exactly a stable sort of every
// selected reader's records by minute, then reader.
TEST_F(MergeChoiceTest, TheMergeIsAStableSortByMinuteThenReader)
{
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(store());
        fs::create_directories(store());
        struct Rec {
            int32_t minute;
            int reader;
            size_t seq;
            uint16_t card;
            uint8_t type;
        };
        std::vector<Rec> expected;
        const int32_t from = pick(1, 400);
        mask.fill(0);
        // Up to 40 distinct readers; a reader picked twice is skipped by the check on its marker
        // file below.
        const int readers = pick(1, 40);
        size_t seq = 0;
        for (int k = 0; k < readers; ++k) {
            const int reader = pick(0, 250);
            if (fs::exists(store() / eventFileName(1, reader)))
                continue;
            // pick(0, 4) != 0 selects roughly four readers in five.
            mask[static_cast<size_t>(reader)] = pick(0, 4) != 0;
            // Marks the reader as taken; its name minute lies before every `from`.
            writeFile(store() / eventFileName(1, reader), "");
            // A chain of files: each named at or after its last minute, minutes never decreasing.
            int32_t minute = pick(2, 60);
            int32_t lastName = 1;
            const int files = pick(1, 6);
            for (int f = 0; f < files; ++f) {
                std::vector<EventRecord> recs;
                const int n = pick(0, 12);
                for (int i = 0; i < n; ++i) {
                    // About a quarter of the steps keep the same minute, so equal minutes within a
                    // reader test that the merge is stable.
                    minute += pick(0, 3) == 0 ? 0 : pick(1, 40);
                    recs.push_back(EventRecord{minute, static_cast<uint16_t>(pick(1, 999)),
                                               static_cast<uint8_t>(pick(0, 2))});
                }
                // For example, lastName 1 and a last record at 75 give a name of 75 to 79. Names
                // rise strictly and never fall below their own records, and the next file's
                // records start at that name.
                const int32_t name = std::max(minute, lastName + 1) + pick(0, 4);
                minute = lastName = name;
                // The spelling is picked per file, so one reader's chain mixes upper- and
                // lower-case names.
                writeFile(store() / eventFileName(name, reader, pick(0, 1) == 1), encodeEventRecords(recs));
                // Files named before `from` and files of unselected readers still sit in the store
                // but must add nothing to the output.
                if (name < from || mask[static_cast<size_t>(reader)] == 0)
                    continue;
                for (const auto& r : recs)
                    expected.push_back(Rec{r.minute, reader, seq++, r.card, r.type});
            }
        }
        std::stable_sort(expected.begin(), expected.end(), [](const Rec& a, const Rec& b) {
            return a.minute != b.minute ? a.minute < b.minute : a.reader < b.reader;
        });

        EventMerge m;
        uint8_t r = m.open(options(from, false));
        std::vector<std::tuple<int32_t, int, uint16_t, uint8_t>> got, want;
        MergedEvent ev;
        // If open itself fails, r keeps that code and the loop never runs. An open with nothing in
        // the period must end with kNoEvents and an empty list.
        while (r == kOk && (r = m.nextOrdered(ev)) == kOk)
            got.emplace_back(ev.minute, ev.reader, ev.card, ev.type);
        for (const auto& e : expected)
            want.emplace_back(e.minute, e.reader, e.card, e.type);
        EXPECT_EQ(r, kNoEvents) << "round " << round;
        EXPECT_EQ(got, want) << "round " << round;
    }
}

TEST(StoreFolderListing, NamesBeforeTheLeastMinuteAreLeftOutAsTheFolderIsRead)
{
    TempDataTree tree;
    const fs::path od = tree.dane() / "ODCZYTY";
    writeFile(od / eventFileName(99, 1), "");
    writeFile(od / eventFileName(100, 1), "");
    // A lower-case name at 101 checks that the quick minute test reads lower-case digits.
    writeFile(od / eventFileName(101, 2, true), "");
    writeFile(od / markFileName(99), "");
    writeFile(od / markFileName(100), "");
    const std::string dir = storeDir(tree.dane().string());
    std::vector<std::pair<std::string, int32_t>> all, from100;
    const StoreFolder whole(dir);
    // 100 as a lower bound keeps the event files named 100 and 101 and the mark named 100; both
    // names at 99 go.
    const StoreFolder recent(dir, 100);
    for (const auto& e : whole.entries())
        all.emplace_back(e.name, e.parsed.nameMinute);
    for (const auto& e : recent.entries())
        from100.emplace_back(e.name, e.parsed.nameMinute);
    std::sort(all.begin(), all.end());
    std::sort(from100.begin(), from100.end());
    EXPECT_EQ(all.size(), 5u);
    std::vector<std::pair<std::string, int32_t>> expected;
    for (const auto& e : all)
        if (e.second >= 100)
            expected.push_back(e);
    EXPECT_EQ(from100, expected);
    EXPECT_EQ(from100.size(), 3u);
}

TEST(RecordReading, ASizeFromTheOpenGivesTheRecordsTheFileGives)
{
    TempDataTree tree;
    const fs::path od = tree.dane() / "ODCZYTY";
    // Six whole records and two stray bytes.
    std::vector<EventRecord> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(EventRecord{1000 + i, static_cast<uint16_t>(i + 1), static_cast<uint8_t>(i % 3)});
    const std::string path = (od / eventFileName(1000, 1)).string();
    // Six records of 5 bytes and "xy" make 32 bytes, and 32 / 5 gives 6 whole records.
    writeFile(path, encodeEventRecords(records) + "xy");

    auto readAll = [](RecordReader& reader) {
        std::vector<std::string> out;
        const unsigned char* rec = nullptr;
        while (reader.next(rec) == kOk)
            out.emplace_back(reinterpret_cast<const char*>(rec), kEventRecordSize);
        return out;
    };
    const WaitPolicy wait{};
    RecordReader general(kEventRecordSize);
    platform::File f;
    ASSERT_EQ(openWaiting(f, path, platform::Access::Read, platform::Share::Read,
                          platform::Disposition::OpenExisting, wait),
              kOk);
    ASSERT_EQ(general.attachAtStart(std::move(f)), kOk);
    const std::uint64_t generalCount = general.remaining();

    RecordReader sized(kEventRecordSize);
    platform::File g;
    int64_t size = -1;
    ASSERT_EQ(openForReadingWaiting(g, path, wait, size), kOk);
    EXPECT_EQ(size, 32);
    // Attaching with the size taken from the open must count the same records as attaching with a
    // size queried from the file.
    ASSERT_EQ(sized.attachAtStart(std::move(g), size), kOk);
    EXPECT_EQ(sized.remaining(), generalCount);
    EXPECT_EQ(generalCount, 6u);
    EXPECT_EQ(readAll(sized), readAll(general));

    // A missing file fails both alike.
    platform::FileError e1 = platform::FileError::None, e2 = platform::FileError::None;
    platform::File h;
    EXPECT_EQ(openWaiting(h, (od / "missing").string(), platform::Access::Read, platform::Share::Read,
                          platform::Disposition::OpenExisting, wait, &e1),
              kFileError);
    // A missing file is not a sharing violation, so neither call retries, and both report the same
    // error.
    EXPECT_EQ(openForReadingWaiting(h, (od / "missing").string(), wait, size, &e2), kFileError);
    EXPECT_EQ(e1, e2);
}

TEST(StoreFolderListing, AFolderOfManyNamesGivesEveryStoreNameFromTheLeastMinuteOn)
{
    TempDataTree tree;
    const fs::path od = tree.dane() / "ODCZYTY";
    fs::create_directories(od);
    // More names than one block of the folder reading holds, with near
    // misses around the quick test of the leading minute: letters past F,
    // lower case, a bad last digit or extension, other lengths.
    std::mt19937 rng(7);
    std::vector<std::string> names;
    for (int i = 0; i < 12000; ++i) {
        const int32_t minute = static_cast<int32_t>(rng() % 0x200000u);
        switch (i % 8) {
        case 0: names.push_back(markFileName(minute, i % 16 == 0)); break;
        case 1: names.push_back(eventFileName(minute, static_cast<int>(rng() % 256), true)); break;
        case 2: {
            std::string n = eventFileName(minute, 3);
            // The index stays within the first seven characters. ':', '@' and '`' sit just past
            // '9' and just before 'A' and 'a', and 'G' and 'g' just past 'F' and 'f', so each one
            // tests an edge of the digit ranges in the quick minute test.
            n[static_cast<size_t>(rng() % 7)] = "GgZz:@`/"[rng() % 7];
            names.push_back(n);
            break;
        }
        // Cases 3 and 4 give lengths 11 and 13, which the length check drops; case 5 passes the
        // quick test and fails only the full parse on its eighth digit.
        case 3: names.push_back(eventFileName(minute, 4).substr(0, 11)); break;
        case 4: names.push_back(eventFileName(minute, 4) + "x"); break;
        case 5: {
            std::string n = eventFileName(minute, 5);
            n[7] = '1';
            names.push_back(n);
            break;
        }
        default: names.push_back(eventFileName(minute, static_cast<int>(rng() % 251))); break;
        }
    }
    names.push_back(eventFileName(0, 1));
    // Twelve characters with the dot at position 7, not 8, so the dot check drops it.
    names.push_back("0000000.0011");
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& n : names)
        writeFile(od / n, "");
    // StoreFolder keeps folders whose names parse, just as the directory iterator lists them; only
    // listStoreFiles drops them.
    fs::create_directories(od / eventFileName(0x100000, 9));

    const std::string dir = storeDir(tree.dane().string());
    // The least minutes straddle 0x100000 by one either side. 0x3FFFFFF lies above every minute
    // written, which stay below 0x200000, so that case should come back empty.
    for (const int32_t least : {0, 1, 0xFFFFF, 0x100000, 0x100001, 0x1FFFFF, 0x3FFFFFF}) {
        SCOPED_TRACE(least);
        std::vector<std::tuple<std::string, int32_t, int, int>> want, got;
        for (const auto& e : fs::directory_iterator(od)) {
            const std::string n = e.path().filename().string();
            if (auto p = parseStoreName(n); p && p->nameMinute >= least)
                want.emplace_back(n, p->nameMinute, p->reader, static_cast<int>(p->kind));
        }
        const StoreFolder folder(dir, least);
        for (const auto& e : folder.entries())
            got.emplace_back(e.name, e.parsed.nameMinute, e.parsed.reader, static_cast<int>(e.parsed.kind));
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        if (least <= 1) {
            // With no lower bound in effect, the valid kinds from cases 0, 1, 6 and 7 leave well
            // over 5000 names.
            EXPECT_GE(got.size(), 5000u);
        }
    }
}

/*
 * Checks the record codecs byte for byte, the building and parsing of store file names, the
 * presence cache's fixed-size form, the folder listing and the record reader. The name checks rest
 * on the layout shown in their expectations: seven hexadecimal digits of the minute, a 0, a dot,
 * then two hexadecimal digits of the reader followed by 1 for an event file, or the extension 002
 * for a mark file. The listing and reader tests write real files into a temporary data tree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "eventstore/codec.h"
#include "eventstore/store.h"
#include "testing/temp_tree.h"

using namespace eventstore;
using testing_support::TempDataTree;
using testing_support::writeFile;

namespace {

// Builds a byte string from integer values so that expected encodings can be written as
// hexadecimal bytes.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace

TEST(EventRecordCodec, ExitOfCard517IsTheKnownFiveBytes)
{
    std::string out;
    appendEventRecord(out, EventRecord{76467, 517, 1});
    // Five bytes per event record, the size every other test takes as kEventRecordSize.
    EXPECT_EQ(out, bytes({0xB3, 0x2A, 0x01, 0x84, 0x05}));

    EventRecord back = decodeEventRecord(out, 0);
    EXPECT_EQ(back.minute, 76467);
    EXPECT_EQ(back.card, 517);
    EXPECT_EQ(back.type, 1);
}

TEST(EventRecordCodec, FieldsAtTheirLimitsRoundTrip)
{
    // Covers the greatest minute and card with the highest type, all zeros, and a minute with bit
    // 25 set, each of which must survive the round trip unchanged.
    for (EventRecord r : {EventRecord{kMaxMinute, 1023, 3}, EventRecord{0, 0, 0}, EventRecord{1, 999, 2},
                          EventRecord{0x2000000, 256, 1}}) {
        std::string out;
        appendEventRecord(out, r);
        ASSERT_EQ(out.size(), kEventRecordSize);
        EventRecord back = decodeEventRecord(out, 0);
        EXPECT_EQ(back.minute, r.minute);
        EXPECT_EQ(back.card, r.card);
        EXPECT_EQ(back.type, r.type);
    }
}

TEST(EventRecordCodec, DecodingKeepsStrayBits28And29InTheType)
{
    // bits 28-29 set: a damaged record shows as type 4..15, never as a valid type
    std::string rec = bytes({0x01, 0x00, 0x00, 0x34, 0x07});
    EventRecord r = decodeEventRecord(rec, 0);
    EXPECT_EQ(r.minute, 1);
    // The expectation shows that decoding does not mask the type to its valid range: the stray
    // bits stay visible, so a caller can reject the record.
    EXPECT_EQ(r.type, 0x0D);
    EXPECT_EQ(r.card, 7);
}

TEST(DeletionMarkCodec, IsTheEventRecordFollowedByTheReader)
{
    std::string out;
    appendDeletionMark(out, DeletionMark{EventRecord{76467, 517, 1}, 250});
    // The same five bytes as the event record in the first test, followed by one byte for reader
    // 250 (0xFA).
    EXPECT_EQ(out, bytes({0xB3, 0x2A, 0x01, 0x84, 0x05, 0xFA}));
    DeletionMark m = decodeDeletionMark(out, 0);
    EXPECT_EQ(m.event.minute, 76467);
    EXPECT_EQ(m.event.card, 517);
    EXPECT_EQ(m.reader, 250);
}

TEST(StoreNames, AreBuiltFromTheLastMinuteAndTheReader)
{
    // Reader 5 becomes "05" plus the trailing 1, and reader 0xFA becomes "FA1"; the minute is
    // seven digits followed by 0.
    EXPECT_EQ(eventFileName(0x12AB3, 5), "0012AB30.051");
    EXPECT_EQ(eventFileName(0x12AB3, 0xFA), "0012AB30.FA1");
    EXPECT_EQ(markFileName(1224120), "012ADB80.002");
    // The extra flag gives the lower-case spelling, which parsing must treat as the same name.
    EXPECT_EQ(eventFileName(1224120, 0, true), "012adb80.001");
    // The pattern fixes only the reader and the last digit of the extension, so it matches any
    // minute.
    EXPECT_EQ(eventFilePatternOf(10), "???????0.0A1");
}

TEST(StoreNames, ParseAcceptsOnlyWholeStoreNames)
{
    struct Case {
        const char* name;
        bool ok;
        StoreFileKind kind;
        int32_t minute;
        int reader;
    };
    const Case cases[] = {
        {"0012AB30.051", true, StoreFileKind::Event, 0x12AB3, 5},
        {"0012ab30.0a1", true, StoreFileKind::Event, 0x12AB3, 10},
        {"3FFFFFF0.FA1", true, StoreFileKind::Event, kMaxMinute, 250},
        {"00000010.001", true, StoreFileKind::Event, 1, 0},
        {"012ADB80.002", true, StoreFileKind::Mark, 1224120, 0},
        {"00000000.051", false, {}, 0, 0},   // minute 0
        {"40000000.051", false, {}, 0, 0},   // above 26 bits
        {"0012AB31.051", false, {}, 0, 0},   // eighth digit not 0
        {"0012AB30.052", false, {}, 0, 0},   // extension not ending in 1 and not 002
        {"0012AB30.012", false, {}, 0, 0},
        {"0012AG30.051", false, {}, 0, 0},   // not hexadecimal
        {"0012AB30.0G1", false, {}, 0, 0},
        {"012AB30.051", false, {}, 0, 0},    // too short
        {"0012AB30051x", false, {}, 0, 0},
        {"ADDEVENT.TMP", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        auto p = parseStoreName(c.name);
        ASSERT_EQ(p.has_value(), c.ok) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(p->kind, c.kind) << c.name;
        EXPECT_EQ(p->nameMinute, c.minute) << c.name;
        EXPECT_EQ(p->reader, c.reader) << c.name;
    }
}

TEST(PresenceCacheCodec, RoundTripsAndKeepsTheSpareBytes)
{
    PresenceCache c;
    c.card(1) = PresenceEntry{100, 1, 5, {0xAA, 0x55}};
    c.card(999) = PresenceEntry{kMaxMinute, 2, 250, {0, 7}};
    std::string bytesOut = c.serialize();
    ASSERT_EQ(bytesOut.size(), kPresenceCacheSize);
    // Card 1's entry is the first eight bytes: minute 100 as four little-endian bytes, then 1 and
    // 5, then the two spare bytes, which must come back untouched.
    EXPECT_EQ(bytesOut.substr(0, 8), bytes({100, 0, 0, 0, 1, 5, 0xAA, 0x55}));

    PresenceCache back = PresenceCache::parse(bytesOut);
    EXPECT_EQ(back.serialize(), bytesOut);
}

TEST(PresenceCacheCodec, AnyOtherSizeCountsAsEmpty)
{
    std::string almost(kPresenceCacheSize - 1, '\x11');
    // A single byte short is enough for parse to yield an all-zero cache rather than partial data.
    EXPECT_EQ(PresenceCache::parse(almost).serialize(), std::string(kPresenceCacheSize, '\0'));
}

TEST(StoreListing, FiltersByNameKindAndReaderIgnoringCaseAndFolders)
{
    TempDataTree tree;
    auto od = tree.dane() / "ODCZYTY";
    writeFile(od / "0012AB30.051", std::string(5, '\0'));
    writeFile(od / "0012ab40.051", "");                 // empty files are listed
    writeFile(od / "0012AB30.031", std::string(10, '\0'));
    writeFile(od / "00000000.051", std::string(5, '\0'));  // minute 0
    writeFile(od / "012ADB80.002", std::string(6, '\0'));
    writeFile(od / "ADDEVENT.TMP", "x");
    std::filesystem::create_directories(od / "0012AB50.051");  // a folder is no file

    const std::string dir = storeDir(tree.dane().string());
    auto all = listStoreFiles(dir, StoreFileKind::Event);
    // The three event files are both reader-5 files and the reader-3 file. Minute 0, the mark, the
    // temporary file and the folder are all left out.
    ASSERT_EQ(all.size(), 3u);

    auto five = listStoreFiles(dir, StoreFileKind::Event, 5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].name, "0012AB30.051");
    EXPECT_EQ(five[0].size, 5u);
    // Upper-case 'A' sorts before lower-case 'a', so the lower-case name comes second even though
    // both start "0012".
    EXPECT_EQ(five[1].name, "0012ab40.051");
    EXPECT_EQ(five[1].parsed.nameMinute, 0x12AB4);
    EXPECT_EQ(five[1].size, 0u);

    auto marks = listStoreFiles(dir, StoreFileKind::Mark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].parsed.nameMinute, 1224120);
}

TEST(StoreListing, FindsTheStoreFolderInAnyCase)
{
    TempDataTree tree;
    // The upper-case folder is removed first, so only the lower-case spelling exists to be found.
    std::filesystem::remove_all(tree.dane() / "ODCZYTY");
    writeFile(tree.dane() / "odczyty" / "0012AB30.051", std::string(5, '\0'));
    auto all = listStoreFiles(storeDir(tree.dane().string()), StoreFileKind::Event);
    ASSERT_EQ(all.size(), 1u);
}

TEST(RecordReaderTest, ReadsManyBuffersOfWholeRecordsAndIgnoresATail)
{
    TempDataTree tree;
    std::vector<EventRecord> recs;
    // 40000 records of 5 bytes fill four refills of up to 65535 bytes; the last refill holds 3395
    // bytes.
    for (int i = 0; i < 40000; ++i)   // 200,000 bytes: several refills
        recs.push_back(EventRecord{i + 1, static_cast<uint16_t>(i % 1000), static_cast<uint8_t>(i % 3)});
    auto p = tree.dane() / "ODCZYTY" / "x";
    // The three stray bytes do not make a whole record, so remaining() counts exactly 40000 and
    // the loop ends with kEndOfList.
    writeFile(p, encodeEventRecords(recs) + "abc");

    platform::FileError err{};
    auto f = platform::File::open(p.string(), platform::Access::Read, platform::Share::Read,
                                  platform::Disposition::OpenExisting, &err);
    ASSERT_TRUE(f.isOpen());
    RecordReader rr(kEventRecordSize);
    ASSERT_EQ(rr.attachAtStart(std::move(f)), kOk);
    EXPECT_EQ(rr.remaining(), 40000u);
    for (int i = 0; i < 40000; ++i) {
        const unsigned char* rec = nullptr;
        ASSERT_EQ(rr.next(rec), kOk) << i;
        EventRecord r = decodeEventRecord(rec);
        ASSERT_EQ(r.minute, i + 1);
        ASSERT_EQ(r.card, i % 1000);
    }
    const unsigned char* rec = nullptr;
    EXPECT_EQ(rr.next(rec), kEndOfList);
}

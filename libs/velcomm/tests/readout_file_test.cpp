/*
 * Checks the fixed-width readout line and the classes built on it. formatLine pads eight fields to
 * 3, 2, 2, 4, 2, 2, 3 and 3 digits and adds CR LF, 23 bytes in all, and parseLine reads such text
 * back the way a formatted scan would. Reader refuses an empty file or one that is not a whole
 * number of lines, then hands out the lines in order. Writer refuses an existing path.
 * storableMinute turns a line into a minute number, with minute 1 at 2000-01-01 00:01.
 */
#include <gtest/gtest.h>

#include "testing/temp_tree.h"
#include "velcomm/readout_file.h"

using namespace velcomm::readout;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(ReadoutFileLine, FormatsTheFieldsZeroPadded)
{
    EXPECT_EQ(formatLine(Line{17, 5, 3, 2001, 23, 59, 999, 2}), "017050320012359999002\r\n");
    EXPECT_EQ(formatLine(Line{0, 1, 1, 2000, 0, 0, 0, 0}), "000010120000000000000\r\n");
    // Only the digit widths are checked here: month 15, hour 31 and minute 63 still format, so
    // calendar validity is left to storableMinute.
    EXPECT_EQ(formatLine(Line{255, 31, 15, 2127, 31, 63, 1, 7}), "255311521273163001007\r\n");
}

TEST(ReadoutFileLine, FieldsThatDoNotFitAreRefused)
{
    // Each refused line has one field too wide: card 1000 needs four digits, reader 1000 needs
    // four, and year 20001 needs five.
    EXPECT_FALSE(formatLine(Line{17, 5, 3, 2001, 23, 59, 1000, 2}));
    EXPECT_FALSE(formatLine(Line{1000, 5, 3, 2001, 23, 59, 1, 2}));
    EXPECT_FALSE(formatLine(Line{1, 5, 3, 20001, 23, 59, 1, 2}));
}

TEST(ReadoutFileLine, ParsesLikeAFormattedScan)
{
    struct Case {
        const char* text;
        std::optional<Line> line;
    };
    const Case cases[] = {
        {"017050320012359999002\r\n", Line{17, 5, 3, 2001, 23, 59, 999, 2}},
        // CR LF are not examined.
        {"017050320012359999002xy", Line{17, 5, 3, 2001, 23, 59, 999, 2}},
        // Blanks before a number are skipped and do not count to its width.
        {" 17 5 3 20012359999 2\r\n", Line{17, 5, 3, 2001, 23, 59, 999, 2}},
        // A number ends at the first non-digit; the next starts after blanks.
        {"7 05032001235999900\r\n\r\n", Line{7, 5, 3, 2001, 23, 59, 999, 0}},
        // A non-digit where a number must start: fewer than eight numbers.
        {"017050320012359999x02\r\n", std::nullopt},
        {"-17050320012359999002\r\n", std::nullopt},
        // Only the first 21 bytes count: the last field runs out of digits.
        {"01705032001235999   \r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLine(c.text), c.line) << c.text;
}

TEST(ReadoutFileLine, EventTypeAsReadersTakeIt)
{
    // In the cases shown, 0, 1 and 2 stay as they are, 3 and 7 give 2, and 5 gives 1, which
    // matches taking the value modulo four and reading three as two.
    EXPECT_EQ(eventType(0), 0);
    EXPECT_EQ(eventType(1), 1);
    EXPECT_EQ(eventType(2), 2);
    EXPECT_EQ(eventType(3), 2);
    EXPECT_EQ(eventType(5), 1);
    EXPECT_EQ(eventType(7), 2);
}

TEST(ReadoutFileReader, SizeRules)
{
    TempDir dir;
    Reader r;
    // open returns a number: 1 for a file that cannot be opened, 12 for an empty one, and 13 when
    // the size is no multiple of the 23-byte line.
    EXPECT_EQ(r.open((dir / "missing").string()), 1);
    writeFile(dir / "empty", "");
    EXPECT_EQ(r.open((dir / "empty").string()), 12);
    // 24 bytes is one byte past a single line.
    writeFile(dir / "odd", std::string(24, '0'));
    EXPECT_EQ(r.open((dir / "odd").string()), 13);
}

TEST(ReadoutFileReader, ReadsEveryLineInOrderAndFlagsBadOnes)
{
    TempDir dir;
    std::string content;
    // Day 1..28, month 1..12 and year 2000..2099 keep every generated line formattable, so
    // dereferencing formatLine's result holds.
    for (uint32_t i = 0; i < 5000; ++i)
        content += *formatLine(Line{3, 1 + i % 28, 1 + i % 12, 2000 + i % 100, i % 24, i % 60,
                                    i % 1000, i % 3});
    // The garbage line is exactly 23 bytes, so open still accepts the file and counts it. Only
    // next reports it as Bad, and End follows after it.
    content += "garbage garbage garbx\r\n";
    writeFile(dir / "r.dat", content);

    Reader r;
    ASSERT_EQ(r.open((dir / "r.dat").string()), 0);
    EXPECT_EQ(r.lines(), 5001u);
    Line l;
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(r.next(l), Reader::Next::Line) << i;
        ASSERT_EQ(l.card, i % 1000);
        ASSERT_EQ(l.year, 2000 + i % 100);
    }
    EXPECT_EQ(r.next(l), Reader::Next::Bad);
    EXPECT_EQ(r.next(l), Reader::Next::End);
}

TEST(ReadoutFileWriter, CreatesNewFilesOnlyAndSkipsUnwritableLines)
{
    TempDir dir;
    const std::string path = (dir / "new.dat").string();
    Writer w;
    ASSERT_TRUE(w.create(path));
    EXPECT_TRUE(w.write(Line{17, 5, 3, 2001, 23, 59, 999, 2}));
    // Card 1023 does not fit in three digits: write still returns true, but nothing is written and
    // linesWritten stays at 1.
    EXPECT_TRUE(w.write(Line{17, 5, 3, 2001, 23, 59, 1023, 2}));
    w.close();
    EXPECT_EQ(w.linesWritten(), 1u);
    EXPECT_EQ(testing_support::readFile(path), "017050320012359999002\r\n");

    Writer again;
    platform::FileError e = platform::FileError::None;
    // create refuses the existing path, reports FileError::Exists through the optional
    // out-parameter, and leaves the file's bytes as they were.
    EXPECT_FALSE(again.create(path, &e));
    EXPECT_EQ(e, platform::FileError::Exists);
    EXPECT_EQ(testing_support::readFile(path), "017050320012359999002\r\n");
}

TEST(ReadoutFileLine, StorableMomentsAreValidMomentsInTheStoreRange)
{
    struct Case {
        Line line;
        std::optional<int32_t> minute;
    };
    const Case cases[] = {
        {Line{1, 1, 1, 2000, 0, 1, 5, 0}, 1},
        {Line{1, 5, 3, 2001, 23, 59, 5, 0}, 619199},
        {Line{1, 6, 8, 2127, 9, 3, 5, 0}, 0x3FFFFFF},
        {Line{1, 1, 1, 2000, 0, 0, 5, 0}, std::nullopt},   // minute 0
        {Line{1, 6, 8, 2127, 9, 4, 5, 0}, std::nullopt},   // past 26 bits
        {Line{1, 5, 6, 3, 14, 32, 5, 0}, std::nullopt},    // year 0003
        {Line{1, 30, 2, 2024, 10, 0, 5, 0}, std::nullopt}, // no such day
        {Line{1, 29, 2, 2024, 10, 0, 5, 0}, 12708600},
        {Line{1, 0, 1, 2024, 10, 0, 5, 0}, std::nullopt},
        {Line{1, 1, 13, 2024, 10, 0, 5, 0}, std::nullopt},
        {Line{1, 1, 1, 2024, 24, 0, 5, 0}, std::nullopt},
        {Line{1, 1, 1, 2024, 23, 60, 5, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storableMinute(c.line), c.minute)
            << c.line.year << "-" << c.line.month << "-" << c.line.day << " " << c.line.hour
            << ":" << c.line.minute;
        // isStorableMoment must agree with storableMinute in every case, including each rejected
        // one.
        EXPECT_EQ(isStorableMoment(c.line), c.minute.has_value());
    }
}

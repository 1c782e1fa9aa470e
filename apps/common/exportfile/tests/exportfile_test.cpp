/*
 * Checks the codecs byte by byte against the header layout. coded() builds the expected text bytes
 * without textcode, and le16 builds the expected int16 bytes. Each record is also decoded and
 * re-encoded to the same bytes. Further cases cover cutting and filling to width, short and
 * overlong input, slicing FORMAT.DAT into records, the deletion mark, upper1250 and fitField.
 */
#include "exportfile/exportfile.h"
#include "textcode/textcode.h"

#include <gtest/gtest.h>

using namespace exportfile;

namespace {

// Each byte but the space XOR 0x98, as the files hold the texts.
std::string coded(std::string_view plain, size_t width)
{
    // Fits the text to width as fitField does, leaving the fill as plain spaces.
    std::string out;
    for (size_t i = 0; i < width; ++i) {
        const char c = i < plain.size() ? plain[i] : ' ';
        out.push_back(c == ' ' ? ' ' : static_cast<char>(static_cast<uint8_t>(c) ^ 0x98));
    }
    return out;
}

std::string le16(int16_t v)
{
    // Low byte first, so -1 becomes FF FF.
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

TEST(ExportDefinitionCodec, BytesAreLaidOutFieldByField)
{
    ExportDefinition d;
    d.name = "Kadry";
    d.path = "/srv/eksport/kadry.txt";
    d.formatName = "Format \xA3\xB9k";  // "Format Łąk"
    d.cardFlags[0] = -1;    // card 1
    d.cardFlags[998] = -1;  // card 999
    d.readerFlags[7] = -1;
    d.readerFlags[250] = -1;
    d.overwrite = -1;
    d.manualEvents = 0;

    const std::string bytes = encodeDefinition(d);
    ASSERT_EQ(bytes.size(), 3076u);
    EXPECT_EQ(bytes.substr(0, 30), coded("Kadry", 30));
    // These literal bytes pin the coded name to a value written by hand, so coded() is not the
    // only reference.
    EXPECT_EQ(bytes.substr(0, 5), "\xD3\xF9\xFC\xEA\xE1");
    // The 25 fill bytes stay plain spaces in the file.
    EXPECT_EQ(bytes.substr(5, 25), std::string(25, ' '));
    EXPECT_EQ(bytes.substr(30, 512), coded("/srv/eksport/kadry.txt", 512));
    EXPECT_EQ(bytes.substr(542, 30), coded("Format \xA3\xB9k", 30));
    EXPECT_EQ(bytes.substr(542 + 7, 3), "\x3B\x21\xF3");

    // Everything from offset 572 on is zero except five int16 values. Card c sits at 572 + (c - 1)
    // × 2, so card 999 is at 2568, the last two bytes before the reader flags at 2570. Reader r
    // sits at 2570 + r × 2.
    std::string expected(3076 - 572, '\0');
    auto put = [&](size_t offset, int16_t v) { expected.replace(offset - 572, 2, le16(v)); };
    put(572, -1);               // card 1
    put(572 + 998 * 2, -1);     // card 999
    put(2570 + 7 * 2, -1);      // reader 7
    put(2570 + 250 * 2, -1);    // reader 250
    put(3072, -1);              // overwrite
    EXPECT_EQ(bytes.substr(572), expected);
    // The last four bytes are overwrite (-1) followed by manualEvents (0).
    EXPECT_EQ(bytes.substr(3072, 4), std::string("\xFF\xFF\x00\x00", 4));

    auto back = decodeDefinition(bytes);
    ASSERT_TRUE(back);
    // The decoded name keeps its fill: 5 letters and 25 spaces.
    EXPECT_EQ(back->name, "Kadry" + std::string(25, ' '));
    EXPECT_EQ(textcode::trimSpaces(back->path), d.path);
    EXPECT_EQ(back->path.size(), 512u);
    EXPECT_EQ(textcode::trimSpaces(back->formatName), d.formatName);
    EXPECT_EQ(back->cardFlags, d.cardFlags);
    EXPECT_EQ(back->readerFlags, d.readerFlags);
    EXPECT_EQ(back->overwrite, -1);
    EXPECT_EQ(back->manualEvents, 0);
    EXPECT_EQ(encodeDefinition(*back), bytes);
}

TEST(ExportDefinitionCodec, TextsAreCutOrFilledToTheirWidths)
{
    ExportDefinition d;
    // The 40-character name is cut to its first 30 characters, and the 600-character path to 512.
    d.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 characters
    d.path = std::string(600, 'p');
    d.manualEvents = -1;
    const std::string bytes = encodeDefinition(d);
    ASSERT_EQ(bytes.size(), 3076u);
    auto back = decodeDefinition(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_EQ(back->path, std::string(512, 'p'));
    // An empty formatName becomes 30 spaces, stored as plain spaces.
    EXPECT_EQ(back->formatName, std::string(30, ' '));
    EXPECT_EQ(bytes.substr(542, 30), std::string(30, ' '));
    EXPECT_EQ(back->manualEvents, -1);
}

TEST(ExportDefinitionCodec, NameOfSpacesOnlyStaysSpaces)
{
    ExportDefinition d;
    d.name = "     ";
    const std::string bytes = encodeDefinition(d);
    EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
    EXPECT_EQ(decodeDefinition(bytes)->name, std::string(30, ' '));
}

TEST(ExportDefinitionCodec, ShortInputIsNoDefinitionAndExtraBytesAreIgnored)
{
    const std::string bytes = encodeDefinition(ExportDefinition{});
    // 3075 bytes are one short, and empty input has nothing, so both give none. 3079 bytes decode
    // to the first 3076.
    EXPECT_FALSE(decodeDefinition(bytes.substr(0, 3075)));
    EXPECT_FALSE(decodeDefinition(""));
    auto longer = decodeDefinition(bytes + "xyz");
    ASSERT_TRUE(longer);
    EXPECT_EQ(encodeDefinition(*longer), bytes);
}

ExportFormat sampleFormat()
{
    ExportFormat f;
    f.name = "RCP";
    f.definition = "KKK$;$RRRR$-$MM$-$DD$ $gg$:$mm$;$O";
    f.zeroFill = -1;
    f.entryCode = "WE";
    f.exitCode = "WY";
    f.businessExitCode = "SL";
    f.rcpReaderText = "Rcp";
    f.otherReaderText = "Drzwi";
    return f;
}

TEST(ExportFormatCodec, BytesAreLaidOutFieldByField)
{
    const ExportFormat f = sampleFormat();
    const std::string bytes = encodeFormat(f);
    ASSERT_EQ(bytes.size(), 1282u);
    EXPECT_EQ(bytes.substr(0, 30), coded("RCP", 30));
    EXPECT_EQ(bytes.substr(0, 3), "\xCA\xDB\xC8");
    EXPECT_EQ(bytes.substr(30, 1000), coded(f.definition, 1000));
    // zeroFill -1 is stored as FF FF.
    EXPECT_EQ(bytes.substr(1030, 2), "\xFF\xFF");
    EXPECT_EQ(bytes.substr(1032, 50), coded("WE", 50));
    EXPECT_EQ(bytes.substr(1082, 50), coded("WY", 50));
    EXPECT_EQ(bytes.substr(1132, 50), coded("SL", 50));
    EXPECT_EQ(bytes.substr(1182, 50), coded("Rcp", 50));
    EXPECT_EQ(bytes.substr(1232, 50), coded("Drzwi", 50));

    auto back = decodeFormat(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(textcode::trimSpaces(back->name), "RCP");
    EXPECT_EQ(back->name.size(), 30u);
    EXPECT_EQ(textcode::trimSpaces(back->definition), f.definition);
    EXPECT_EQ(back->zeroFill, -1);
    EXPECT_EQ(textcode::trimSpaces(back->otherReaderText), "Drzwi");
    EXPECT_EQ(encodeFormat(*back), bytes);
}

TEST(ExportFormatCodec, ANameWithItsFillIsWrittenBackAsTheSameBytes)
{
    std::string record = encodeFormat(sampleFormat());
    // The name field is replaced with a filled coded "Abc". Writing it back gives the same 30
    // bytes, so the fill survives decoding.
    record.replace(0, 30, coded("Abc", 30));
    auto f = decodeFormat(record);
    ASSERT_TRUE(f);
    EXPECT_EQ(textcode::trimSpaces(f->name), "Abc");
    EXPECT_EQ(encodeFormat(*f).substr(0, 30), record.substr(0, 30));
}

TEST(ExportFormatCodec, OnlyWholeRecordsAreRead)
{
    ExportFormat a = sampleFormat(), b = sampleFormat(), c = sampleFormat();
    b.name = "B";
    c.name = "C";
    c.zeroFill = 0;
    const std::string three = encodeFormat(a) + encodeFormat(b) + encodeFormat(c);
    struct Case {
        std::string content;
        size_t records;
    } cases[] = {
        {three, 3},
        {three + std::string(100, 'x'), 3},
        {std::string(200, 'x'), 0},
        {"", 0},
        {three.substr(0, 1281), 0},
    };
    for (const Case& k : cases) {
        auto formats = decodeFormats(k.content);
        ASSERT_EQ(formats.size(), k.records) << k.content.size();
        for (size_t i = 0; i < formats.size(); ++i)
            EXPECT_EQ(encodeFormat(formats[i]), three.substr(i * 1282, 1282)) << i;
    }
    EXPECT_EQ(textcode::trimSpaces(decodeFormats(three)[1].name), "B");
    EXPECT_EQ(decodeFormats(three)[2].zeroFill, 0);
}

TEST(ExportFormatCodec, DeletionMarkIgnoresCaseAndOuterSpaces)
{
    struct Case {
        const char* definition;
        bool deleted;
    } cases[] = {
        {"XKONIECX", true},
        {"xkoniecx   ", true},
        {"  XKoniecX", true},
        {"XKONIECX$", false},
        {"", false},
        {"KKK", false},
    };
    for (const Case& k : cases) {
        ExportFormat f;
        f.definition = k.definition;
        EXPECT_EQ(isDeleted(f), k.deleted) << k.definition;
        // After the round trip the definition comes back 1000 wide with its fill, so only the
        // trimming in isDeleted lets the mark match.
        EXPECT_EQ(isDeleted(*decodeFormat(encodeFormat(f))), k.deleted) << k.definition;
    }
}

TEST(ExportFileHelpers, UpperCaseRaisesPolishLetters)
{
    // "zażółć gęślą jaźń" in code page 1250
    EXPECT_EQ(upper1250("za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1"),
              "ZA\xAF\xD3\xA3\xC6 G\xCA\x8CL\xA5 JA\x8F\xD1");
    // Digits, spaces, letters already raised and 0xF7 are left unchanged.
    EXPECT_EQ(upper1250("abc XYZ 123 \xF7"), "ABC XYZ 123 \xF7");
    EXPECT_EQ(fitField("abc", 5), "abc  ");
    EXPECT_EQ(fitField("abcdef", 3), "abc");
}

} // namespace

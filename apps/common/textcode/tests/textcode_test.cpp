/*
 * Parameterized tests run stringXor and the field coding over one table of plain and coded texts.
 * They check lengths, positions and round trips. Further tests cover the bytes whose codes collide
 * with a space or with the terminator, reading several fields in a row, trimming, and
 * NumerTrzycyfrowy.
 */
#include "textcode/textcode.h"

#include <gtest/gtest.h>

using namespace textcode;

namespace {

struct XorCase {
    const char* name;
    std::string plain;
    std::string coded;
};

// 'A' 0x41 ^ 0x98 = 0xD9, 'b' 0x62 ^ 0x98 = 0xFA, 0xA3 ('Ł' in 1250) ^ 0x98 = 0x3B.
const XorCase kXorCases[] = {
    {"empty", "", ""},
    {"spaces only", "    ", "    "},
    {"no spaces", "Ab", "\xD9\xFA"},
    {"outer spaces", "  Ab ", "  \xD9\xFA "},
    {"inner repeated spaces", "A  b", "\xD9  \xFA"},
    {"polish letter", "\xA3" "A", "\x3B\xD9"},
};

class StringXorTable : public ::testing::TestWithParam<XorCase> {};

// Coding keeps the length and applies the same XOR, so coding twice gives back the plain text for
// these rows.
TEST_P(StringXorTable, CodesKeepsSpacesAndDecodesBack)
{
    const XorCase& c = GetParam();
    std::string coded = stringXor(c.plain);
    EXPECT_EQ(coded, c.coded);
    EXPECT_EQ(coded.size(), c.plain.size());
    EXPECT_EQ(stringXor(coded), c.plain);
}

// The field coding also XORs spaces, so the two codings differ exactly at spaces, where the field
// holds 0x20 ^ kScrambleByte.
TEST_P(StringXorTable, FieldCodingDiffersOnlyAtSpacesAndRoundTrips)
{
    const XorCase& c = GetParam();
    std::string field = codeField(c.plain);
    ASSERT_EQ(field.size(), c.plain.size() + 1);
    EXPECT_EQ(field.back(), '\0');
    std::string xored = stringXor(c.plain);
    for (size_t i = 0; i < c.plain.size(); ++i) {
        if (c.plain[i] == ' ')
            EXPECT_EQ(static_cast<uint8_t>(field[i]), 0x20 ^ kScrambleByte) << i;
        else
            EXPECT_EQ(field[i], xored[i]) << i;
    }
    size_t pos = 0;
    EXPECT_EQ(decodeField(field, pos), c.plain);
    // The position ends just past the terminator, which is the field's last byte.
    EXPECT_EQ(pos, field.size());
}

// Spaces in row names become underscores, since gtest parameter names allow only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StringXorTable, ::testing::ValuesIn(kXorCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(StringXor, ByteThatCodesToASpaceComesBackAsASpace)
{
    // 0xB8 ^ 0x98 = 0x20: coded into a space, which decoding leaves alone.
    std::string coded = stringXor("x\xB8y");
    EXPECT_EQ(coded[1], ' ');
    // Decoding leaves the space alone, so this text does not come back as it went in.
    EXPECT_EQ(stringXor(coded), std::string("x y"));
}

TEST(FieldCoding, ByteEqualToScrambleByteEndsTheFieldOnReading)
{
    // The byte equal to kScrambleByte codes to 0, so reading stops after "ab" and the position
    // sits just past that byte, at 3.
    std::string field = codeField("ab\x98" "cd");
    size_t pos = 0;
    EXPECT_EQ(decodeField(field, pos), "ab");
    EXPECT_EQ(pos, 3u);
}

TEST(FieldCoding, ReadsConsecutiveFieldsAndStopsAtTheEnd)
{
    std::string data = codeField("Kowalski") + codeField("Jan ") + std::string("\xD9\xFA");
    size_t pos = 0;
    EXPECT_EQ(decodeField(data, pos), "Kowalski");
    EXPECT_EQ(decodeField(data, pos), "Jan ");
    // The third field has no terminator, so the end of the data ends it.
    EXPECT_EQ(decodeField(data, pos), "Ab");  // no terminator: the end of the data ends it
    EXPECT_EQ(pos, data.size());
    // Reading at the end gives an empty text and leaves the position unchanged.
    EXPECT_EQ(decodeField(data, pos), "");
}

struct TrimCase {
    const char* text;
    const char* trimmed;
};

// Only the space is a blank here: tabs, line ends and the no-break space stay.
const TrimCase kTrimCases[] = {
    {"", ""},
    {"   ", ""},
    {"abc", "abc"},
    {"  a  b  ", "a  b"},
    {" \tA\t ", "\tA\t"},
    {"\r\n x \r\n", "\r\n x \r\n"},
    {"\xA0" "a ", "\xA0" "a"},
};

TEST(TrimSpaces, RemovesOnlySpacesAtBothEnds)
{
    for (const TrimCase& c : kTrimCases)
        EXPECT_EQ(trimSpaces(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(NumerTrzycyfrowy, PadsToThreeDigits)
{
    const std::pair<int16_t, const char*> cases[] = {
        {0, "000"}, {7, "007"}, {42, "042"}, {100, "100"}, {999, "999"}, {1000, ""}, {32767, ""},
    };
    for (auto [n, text] : cases)
        EXPECT_EQ(NumerTrzycyfrowy(n), text) << n;
}

} // namespace

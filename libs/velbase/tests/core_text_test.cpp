/*
 * Tests velbase's text helpers. recodeByte and recodeText map the code page 1250 bytes of the 18
 * Polish letters into the standard chosen by a number 0 to 4, and leave every other byte alone.
 * textToName turns text into an upper-case name made of letters, digits and underscores. kTable
 * holds the expected byte of each letter in each standard and drives the exhaustive check.
 */
#include "velbase/velbase_core.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The Polish letters in each standard: 1250, ISO-8859-2, 852, Mazovia, none.
const unsigned char kTable[18][5] = {
    {0xA5, 0xA1, 0xA4, 0x8F, 0x41}, // Ą
    {0xC6, 0xC6, 0x8F, 0x95, 0x43}, // Ć
    {0xCA, 0xCA, 0xA8, 0x90, 0x45}, // Ę
    {0xA3, 0xA3, 0x9D, 0x9C, 0x4C}, // Ł
    {0xD1, 0xD1, 0xE3, 0xA5, 0x4E}, // Ń
    {0xD3, 0xD3, 0xE0, 0xA3, 0x4F}, // Ó
    {0x8C, 0xA6, 0x97, 0x98, 0x53}, // Ś
    {0x8F, 0xAC, 0x8D, 0xA0, 0x5A}, // Ź
    {0xAF, 0xAF, 0xBD, 0xA1, 0x5A}, // Ż
    {0xB9, 0xB1, 0xA5, 0x86, 0x61}, // ą
    {0xE6, 0xE6, 0x86, 0x8D, 0x63}, // ć
    {0xEA, 0xEA, 0xA9, 0x91, 0x65}, // ę
    {0xB3, 0xB3, 0x88, 0x92, 0x6C}, // ł
    {0xF1, 0xF1, 0xE4, 0xA4, 0x6E}, // ń
    {0xF3, 0xF3, 0xA2, 0xA2, 0x6F}, // ó
    {0x9C, 0xB6, 0x98, 0x9E, 0x73}, // ś
    {0x9F, 0xBC, 0xAB, 0xA6, 0x7A}, // ź
    {0xBF, 0xBF, 0xBE, 0xA7, 0x7A}, // ż
};

// Takes text by value so the caller's string is untouched. recodeText gets no length;
// std::string's data() ends with a null.
std::string recoded(std::string text, uint8_t standard)
{
    velbase::recodeText(text.data(), standard);
    return text;
}

// For each standard, the 18 letters must map to their column and all 238 other byte values must
// map to themselves. Column 0 is the input itself, so standard 0 changes nothing.
TEST(Recoding, WholeTableAndEveryOtherByteUnchanged)
{
    std::set<int> polish;
    std::string all;
    for (const auto& row : kTable) {
        polish.insert(row[0]);
        all.push_back(static_cast<char>(row[0]));
    }
    for (uint8_t s = 0; s <= 4; ++s) {
        SCOPED_TRACE(int(s));
        std::string expected;
        for (const auto& row : kTable) {
            EXPECT_EQ(velbase::recodeByte(row[0], s), row[s]) << std::hex << int(row[0]);
            expected.push_back(static_cast<char>(row[s]));
        }
        EXPECT_EQ(recoded(all, s), expected);
        for (int b = 0; b < 256; ++b)
            if (!polish.count(b)) {
                EXPECT_EQ(velbase::recodeByte(static_cast<uint8_t>(b), s), b) << std::hex << b;
            }
    }
}

TEST(Recoding, Examples)
{
    const std::string lodz = "\xA3\xF3\x64\x9F"; // Łódź in 1250
    // In 852, Ł→9D, ó→A2 and ź→AB, while the ASCII d stays 0x64.
    EXPECT_EQ(recoded(lodz, 2), "\x9D\xA2\x64\xAB");
    EXPECT_EQ(recoded(lodz, 4), "Lodz");
    EXPECT_EQ(recoded(lodz, 0), lodz);
    // ł has the same byte in 1250 and ISO-8859-2, so only ś moves.
    EXPECT_EQ(recoded("\xB3\x9C", 1), "\xB3\xB6"); // ł stays, ś becomes B6
    const std::string plain = "Kowalski Jan 12:30, \xE9\xE4"; // é ä are no Polish letters
    for (uint8_t s = 0; s <= 4; ++s)
        EXPECT_EQ(recoded(plain, s), plain);
    EXPECT_EQ(recoded("", 3), "");
    velbase::recodeText(nullptr, 1); // nothing to do, no crash
}

TEST(Stems, Examples)
{
    struct Case {
        std::string in, out;
    };
    // ASCII letters are upper-cased and digits kept. Every other byte, Polish letters included,
    // becomes '_' one for one, so the length never changes; "Zając" gives "ZAJ_C".
    const Case cases[] = {
        {"Zaj\xB9\x63", "ZAJ_C"},
        {"de la Cruz", "DE_LA_CRUZ"},
        {"O'Neill-2", "O_NEILL_2"},
        {"", ""},
        {"\xA3\xF3\x64\x9F", "__D_"},
        {"az09AZ~\x7F\xFF", "AZ09AZ___"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        velbase::textToName(text.data());
        EXPECT_EQ(text, c.out) << c.in;
    }
}

} // namespace

/*
 * Recodes text in place through five 256-entry byte tables built at compile time. Table 0 is the
 * identity, and each of tables 1 to 4 differs only at the listed 1250 bytes, which take that
 * column's byte. textToName separately reduces text to uppercase ASCII letters, digits and
 * underscores.
 */
#include "velbase/velbase_core.h"

#include <array>

namespace velbase {

namespace {

// The 18 Polish letters: their 1250 byte and their byte in standards 1..4.
struct Letter {
    uint8_t cp1250, iso, cp852, mazovia, plain;
};
constexpr Letter kLetters[18] = {
    {0xA5, 0xA1, 0xA4, 0x8F, 'A'}, {0xC6, 0xC6, 0x8F, 0x95, 'C'}, {0xCA, 0xCA, 0xA8, 0x90, 'E'},
    {0xA3, 0xA3, 0x9D, 0x9C, 'L'}, {0xD1, 0xD1, 0xE3, 0xA5, 'N'}, {0xD3, 0xD3, 0xE0, 0xA3, 'O'},
    {0x8C, 0xA6, 0x97, 0x98, 'S'}, {0x8F, 0xAC, 0x8D, 0xA0, 'Z'}, {0xAF, 0xAF, 0xBD, 0xA1, 'Z'},
    {0xB9, 0xB1, 0xA5, 0x86, 'a'}, {0xE6, 0xE6, 0x86, 0x8D, 'c'}, {0xEA, 0xEA, 0xA9, 0x91, 'e'},
    {0xB3, 0xB3, 0x88, 0x92, 'l'}, {0xF1, 0xF1, 0xE4, 0xA4, 'n'}, {0xF3, 0xF3, 0xA2, 0xA2, 'o'},
    {0x9C, 0xB6, 0x98, 0x9E, 's'}, {0x9F, 0xBC, 0xAB, 0xA6, 'z'}, {0xBF, 0xBF, 0xBE, 0xA7, 'z'},
};

using Table = std::array<uint8_t, 256>;

// Every table starts as the identity, so any byte that is not in kLetters passes through each
// standard unchanged.
constexpr std::array<Table, 5> makeTables()
{
    std::array<Table, 5> tables{};
    for (auto& t : tables)
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<uint8_t>(b);
    for (const Letter& l : kLetters) {
        tables[1][l.cp1250] = l.iso;
        tables[2][l.cp1250] = l.cp852;
        tables[3][l.cp1250] = l.mazovia;
        tables[4][l.cp1250] = l.plain;
    }
    return tables;
}

constexpr std::array<Table, 5> kTables = makeTables();

} // namespace

uint8_t recodeByte(uint8_t byte, uint8_t standard)
{
    // Any standard of 5 or more leaves the byte as it is.
    if (standard >= kTables.size())
        return byte;
    return kTables[standard][byte];
}

void recodeText(char* text, uint8_t standard)
{
    if (!text)
        return;
    // Stops at the first NUL, so only the C string part is recoded.
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(recodeByte(static_cast<uint8_t>(*p), standard));
}

// Any other byte, including punctuation and bytes of 0x80 and above, becomes '_'. For example,
// "O'Neill-2" becomes "O_NEILL_2".
char stemChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        return c;
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return '_';
}

void textToName(char* text)
{
    if (!text)
        return;
    for (char* p = text; *p; ++p)
        *p = stemChar(*p);
}

} // namespace velbase

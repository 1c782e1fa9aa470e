/*
 * Table tests of the Qt text helpers: trimming only U+0020, zero padding, and trzyCyfry. The tests
 * also check that the std::string forms give the same bytes as the Qt forms for the same inputs.
 */
#include "textcode/qtext.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    QString text;
    QString trimmed;
};

// The same rule as for the bytes: only U+0020 is a blank.
const TrimCase kTrimCases[] = {
    {QStringLiteral(""), QStringLiteral("")},
    {QStringLiteral("   "), QStringLiteral("")},
    {QStringLiteral("Łódź"), QStringLiteral("Łódź")},
    {QStringLiteral("  a  b  "), QStringLiteral("a  b")},
    {QStringLiteral(" \tA\t "), QStringLiteral("\tA\t")},
    {QStringLiteral("\r\n x \r\n"), QStringLiteral("\r\n x \r\n")},
    {QStringLiteral("\u00A0a \u3000"), QStringLiteral("\u00A0a \u3000")},
};

TEST(TrimSpacesQString, RemovesOnlySpacesAtBothEnds)
{
    for (const TrimCase& c : kTrimCases)
        EXPECT_EQ(textcode::trimSpaces(c.text), c.trimmed) << c.text.toStdString();
}

struct PadCase {
    int number;
    int width;
    const char* text;
};

// Includes numbers longer than the width, kept whole, and a negative number whose padding zeros go
// before the sign.
const PadCase kPadCases[] = {
    {0, 2, "00"}, {7, 2, "07"}, {12, 2, "12"}, {2026, 2, "2026"}, {7, 3, "007"},
    {42, 3, "042"}, {250, 3, "250"}, {1234, 3, "1234"}, {-5, 3, "0-5"},
};

TEST(ZeroPadded, PadsToTheWidthAndKeepsLongerNumbersWhole)
{
    for (const PadCase& c : kPadCases)
        EXPECT_EQ(textcode::zeroPadded(c.number, c.width), QString::fromLatin1(c.text)) << c.number;
}

TEST(PadWithZeros, GivesTheBytesOfZeroPadded)
{
    for (const PadCase& c : kPadCases)
        EXPECT_EQ(textcode::padWithZeros(c.number, c.width), c.text) << c.number;
    // Adds widths 0 and 1 and numbers wider than every width, including negatives, compared with
    // the Qt form rather than fixed texts.
    for (int width : {0, 1, 5})
        for (int number : {0, 9, -9, 12345, -123456})
            EXPECT_EQ(textcode::padWithZeros(number, width), textcode::zeroPadded(number, width).toStdString())
                << number << " " << width;
}

TEST(TrzyCyfry, IsNumerTrzycyfrowyAsAQtText)
{
    // -5 is two characters and gives "0-5"; 1000 is four characters and gives the empty text.
    for (int n : {0, 7, 42, 999, 1000, -5})
        EXPECT_EQ(textcode::trzyCyfry(n).toStdString(),
                  textcode::NumerTrzycyfrowy(static_cast<int16_t>(n)))
            << n;
    // A number of four characters gives an empty QString, not a zero-filled one.
    EXPECT_EQ(textcode::trzyCyfry(1000), QString());
}

} // namespace

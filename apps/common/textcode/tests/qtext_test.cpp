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

TEST(ZeroPadded, PadsToTheWidthAndKeepsLongerNumbersWhole)
{
    const struct {
        int number;
        int width;
        const char* text;
    } cases[] = {
        {0, 2, "00"}, {7, 2, "07"}, {12, 2, "12"}, {2026, 2, "2026"}, {7, 3, "007"},
        {42, 3, "042"}, {250, 3, "250"}, {1234, 3, "1234"}, {-5, 3, "0-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textcode::zeroPadded(c.number, c.width), QString::fromLatin1(c.text)) << c.number;
}

TEST(TrzyCyfry, IsNumerTrzycyfrowyAsAQtText)
{
    for (int n : {0, 7, 42, 999, 1000, -5})
        EXPECT_EQ(textcode::trzyCyfry(n).toStdString(),
                  textcode::NumerTrzycyfrowy(static_cast<int16_t>(n)))
            << n;
    EXPECT_EQ(textcode::trzyCyfry(1000), QString());
}

} // namespace

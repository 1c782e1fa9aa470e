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

} // namespace

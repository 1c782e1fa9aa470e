/*
 * Checks the CP1250 conversions byte by byte against iconv's table, with the five undefined bytes
 * going to U+FFFD and back as '?'. It also checks that ASCII passes through, that Polish letters
 * round-trip, and that fitsCp1250 accepts only text that survives conversion unchanged.
 */
#include "platform/cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

using namespace platform;

namespace {

// glibc's own CP1250 table, as an independent reference for the defined bytes.
std::string iconvToUtf8(std::string in)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // 16 bytes hold the UTF-8 of one input byte; an output too long makes iconv fail, and the
    // empty string is returned.
    std::string out(16, '\0');
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return {};
    // outLeft is what iconv left unused, so the size minus it is the bytes written.
    out.resize(out.size() - outLeft);
    return out;
}

// Bytes in 0x80-0xFF without a character in this code page; they must decode to U+FFFD.
const std::set<int> kUndefined = {0x81, 0x83, 0x88, 0x90, 0x98};

} // namespace

TEST(Cp1250, EveryUpperByteMatchesReferenceTableAndRoundTrips)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        if (kUndefined.count(b)) {
            EXPECT_EQ(cp1250ToUnicode(static_cast<uint8_t>(b)), U'\uFFFD');
            EXPECT_EQ(cp1250ToUtf8(one), "\xEF\xBF\xBD");
            // U+FFFD has no byte of its own, so it comes back as '?', not as the original byte.
            EXPECT_EQ(utf8ToCp1250(cp1250ToUtf8(one)), "?");
            continue;
        }
        const std::string ref = iconvToUtf8(one);
        ASSERT_FALSE(ref.empty());
        EXPECT_EQ(cp1250ToUtf8(one), ref);
        // Both directions must agree, so each defined byte survives byte to Unicode to byte.
        EXPECT_EQ(unicodeToCp1250(cp1250ToUnicode(static_cast<uint8_t>(b))), b);
        EXPECT_EQ(utf8ToCp1250(ref), one);
    }
}

TEST(Cp1250, AsciiAndNulPassUnchanged)
{
    std::string all;
    for (int b = 0; b < 0x80; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp1250ToUtf8(all), all);
    EXPECT_EQ(utf8ToCp1250(all), all);
}

TEST(Cp1250, PolishLettersRoundTrip)
{
    const std::string letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    const std::string bytes = utf8ToCp1250(letters);
    EXPECT_EQ(bytes, "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
    EXPECT_EQ(cp1250ToUtf8(bytes), letters);
}

TEST(Cp1250, CharactersWithoutByteBecomeQuestionMark)
{
    // A Cyrillic letter, an emoji, a lone continuation byte, a truncated
    // sequence, an overlong slash and an encoded surrogate.
    EXPECT_EQ(utf8ToCp1250("a\xD0\x96" "b"), "a?b");
    EXPECT_EQ(utf8ToCp1250("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(utf8ToCp1250("\x80x"), "?x");
    EXPECT_EQ(utf8ToCp1250("\xC5"), "?");
    EXPECT_EQ(utf8ToCp1250("\xC0\xAF"), "??");
    EXPECT_EQ(utf8ToCp1250("\xED\xA0\x80"), "???");
    EXPECT_EQ(unicodeToCp1250(U'\uFFFD'), -1);
    EXPECT_EQ(unicodeToCp1250(U'\u0416'), -1);
}

TEST(Cp1250, ATextFitsWhenItComesBackWhole)
{
    for (const char* tekst : {"", "PLAN 1", "Łódź zażółć", "a?b"})
        EXPECT_TRUE(fitsCp1250(tekst)) << tekst;
    // Each fails because conversion loses or alters something: a Cyrillic letter, U+FFFD, bytes
    // that are not valid UTF-8, a cut lead byte, an emoji.
    for (const char* tekst : {"a\xD0\x96" "b", "\xEF\xBF\xBD", "\xA5\xB9", "\xC5", "\xF0\x9F\x98\x80"})
        EXPECT_FALSE(fitsCp1250(tekst)) << tekst;
}

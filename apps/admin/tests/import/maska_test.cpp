// The import mask: its check, the cutting of lines, the line splitting of
// the loader and the count of lines the conversion will skip.
#include "admin_fixture.h"
#include "import_maska.h"

using namespace admin;
using admin_test::AdminFixture;

namespace {

struct MaskCase {
    const char* maska;
    uint8_t wynik;
    const char* komunikat;  // null when accepted
    bool krytyczny;
};

const MaskCase kMaski[] = {
    {"CCC DD MMRRRRggmmKKKOOO", 0, nullptr, false},
    {"", 0, nullptr, false},
    {"      ", 0, nullptr, false},
    {"RRRR MM DD gg mm KKK OOO CCC", 0, nullptr, false},
    {"RRRRR", 1, "Przekroczono liczbę znaków (R) dla roku.", false},
    {"RRRRMM M", 1, "Przekroczono liczbę znaków (M) dla miesiąca.", false},
    {"RRRRRMMM", 1, "Przekroczono liczbę znaków (R) dla roku.", false},
    {"gggDDD", 1, "Przekroczono liczbę znaków (D) dla dni.", false},
    {"mmmggg", 1, "Przekroczono liczbę znaków (g) dla godzin.", false},
    {"OOOOmmm", 1, "Przekroczono liczbę znaków (m) dla minut.", false},
    {"KKKKOOOO", 1, "Przekroczono liczbę znaków (O) dla operacji.", false},
    {"CCCCKKKK", 1, "Przekroczono liczbę znaków (K) dla karty.", false},
    {"CCCC", 1, "Przekroczono liczbę znaków (C) dla numeru rejestratora.", false},
    {"rr", 1, "Nieprawidłowy znak: r w poleceniu filtru. Import niemożliwy", true},
    {"DD.MM", 1, "Nieprawidłowy znak: . w poleceniu filtru. Import niemożliwy", true},
    {"CC\tDD", 1, "Nieprawidłowy znak: \t w poleceniu filtru. Import niemożliwy", true},
    {"CC1", 1, "Nieprawidłowy znak: 1 w poleceniu filtru. Import niemożliwy", true},
    {"RRRRRRx", 1, "Nieprawidłowy znak: x w poleceniu filtru. Import niemożliwy", true},
    {"Kś", 1, "Nieprawidłowy znak: ś w poleceniu filtru. Import niemożliwy", true},
};

class Maska : public AdminFixture {};

TEST_F(Maska, CheckAcceptsTheAlphabetAndReportsTheFirstFaultOnly)
{
    for (const MaskCase& c : kMaski) {
        SCOPED_TRACE(c.maska);
        const size_t przed = seams.boxes.size();
        if (c.komunikat)
            seams.answer(seams::Answer::Ok);
        EXPECT_EQ(Sprawdz_format(QString::fromUtf8(c.maska)), c.wynik == 0);
        if (!c.komunikat) {
            EXPECT_EQ(seams.boxes.size(), przed);
            continue;
        }
        ASSERT_EQ(seams.boxes.size(), przed + 1);
        const seams::BoxRecord& box = seams.boxes.back();
        EXPECT_EQ(box.text, QString::fromUtf8(c.komunikat));
        EXPECT_EQ(box.title, "Administrator");
        EXPECT_EQ(box.buttons, seams::Buttons::Ok);
        EXPECT_EQ(box.icon, c.krytyczny ? seams::Icon::Critical : seams::Icon::Information);
    }
}

TEST(MaskaKonwersja, CutsLinesIntoTheFieldsOfAReadoutLine)
{
    struct Case {
        const char* maska;
        std::string linia;
        const char* wynik;
    };
    const Case cases[] = {
        // The starting mask over a line laid out as it says.
        {"CCC DD MMRRRRggmmKKKOOO", "007 05 0620231432123000", "007050620231432123000"},
        // Columns past the mask are not looked at.
        {"CCC DD MMRRRRggmmKKKOOO", "007 05 0620231432123000 trailing", "007050620231432123000"},
        // A short line: the fields it does not reach are zeros.
        {"CCC DD MMRRRRggmmKKKOOO", "007 05", "007050000000000000000"},
        // A dotted date: the dots are skipped, the year is not given a century.
        {"DD MM RR", "05.06.03", "000050600030000000000"},
        // A blank line gives zeros only.
        {"CCC DD MMRRRRggmmKKKOOO", "", "000000000000000000000"},
        // Letters of one kind gathered from left to right.
        {"RMRMRR D", "201123 9", "000090121230000000000"},
        // Two letters under "KK": a card of a zero and those letters.
        {"KK", "AB", "0000000000000000AB000"},
        // No mask at all: every field zeros.
        {"", "007 05 0620231432123000", "000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maska) + " | " + c.linia);
        EXPECT_EQ(KonwertujLinie(c.linia, QString::fromUtf8(c.maska)), c.wynik);
    }
}

TEST(MaskaKonwersja, PadsShortFieldsAndLeavesLongOnesAlone)
{
    std::string pola[8] = {"7", "5", "", "03", "1", "2", "12345", "0"};
    Dopisz_zera(pola);
    const std::string oczekiwane[8] = {"007", "05", "00", "0003", "01", "02", "12345", "000"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pola[i], oczekiwane[i]) << i;
}

TEST(MaskaKonwersja, CharacterCheckWantsAtMostTwentyOneDigits)
{
    EXPECT_TRUE(Sprawdz_znaki("007050620231432123000"));
    EXPECT_TRUE(Sprawdz_znaki("000000000000000000000"));
    EXPECT_TRUE(Sprawdz_znaki(""));
    EXPECT_FALSE(Sprawdz_znaki("0070506202314321230001"));
    EXPECT_FALSE(Sprawdz_znaki("0000000000000000AB000"));
    EXPECT_FALSE(Sprawdz_znaki("00705062023 432123000"));
    EXPECT_FALSE(Sprawdz_znaki("0070506202314321230-0"));
}

TEST(MaskaLinie, SplitsOnCrLfOrLfKeepingInnerEmptyLines)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(PodzielNaLinie(""), V{});
    EXPECT_EQ(PodzielNaLinie("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(PodzielNaLinie("a\nb"), (V{"a", "b"}));
    EXPECT_EQ(PodzielNaLinie("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(PodzielNaLinie("\n\nc\n"), (V{"", "", "c"}));
    EXPECT_EQ(PodzielNaLinie("  a \r\n\tb\n"), (V{"  a ", "\tb"}));
    EXPECT_EQ(PodzielNaLinie("a\rb\r\n"), (V{"a\rb"}));
    EXPECT_EQ(PodzielNaLinie("\xb9\x9c\r\n"), (V{"\xb9\x9c"}));
}

TEST(MaskaLinie, CountsTheLinesTheConversionWillSkip)
{
    const std::vector<std::string> wynik = {
        "007050620231432123000",  // a valid moment
        "000050600030000000000",  // year 0003
        "007300220231432123000",  // 30 February
        "007050620232432123000",  // hour 24
        "000000000000000000000",  // 00.00.0000
        "0000000000000000AB000",  // not a readout line: refused, not skipped
    };
    EXPECT_EQ(LiczbaPominietychLinii(wynik), 4u);
    EXPECT_EQ(LiczbaPominietychLinii({}), 0u);
}

} // namespace

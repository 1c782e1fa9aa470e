// Format definitions: the editor's syntax check and the lines a run writes.
#include "przebieg/przebieg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pomoc.h"

namespace {

using namespace przebieg;
using przebieg_test::minuta;

// Each row pairs a definition with the error sprawdzFormat must return. "RRRR-MM-DD" fails at the
// first '-', which must sit inside '$' pairs as in the next row. "rrrr" fails because only 'g' and
// 'm' are lower-case field letters, and "$$" is a valid empty literal. Blanks around a definition
// are trimmed away, but a blank between fields is a bad character. "K x $abc" shows the scan
// stopping at the first bad character before it can see the unclosed literal. Bytes above 0x7F are
// accepted only inside a literal.
TEST(SprawdzFormat, TheEditorsSyntaxRules)
{
    const struct {
        const char* definicja;
        BladFormatu blad;
    } przypadki[] = {
        {"RRRR-MM-DD", BladFormatu::ZlyZnak},
        {"RRRR$-$MM$-$DD", BladFormatu::Brak},
        {"rrrr", BladFormatu::ZlyZnak},
        {"gg$:$mm", BladFormatu::Brak},
        {"KKK$ $N", BladFormatu::Brak},
        {"KKK N", BladFormatu::ZlyZnak},
        {"$abc", BladFormatu::NiezamknietyTekst},
        {"$$", BladFormatu::Brak},
        {"     ", BladFormatu::Pusta},
        {"", BladFormatu::Pusta},
        {"K x $abc", BladFormatu::ZlyZnak},
        {"  RMDgmOKCINGVTP  ", BladFormatu::Brak},
        {"$\xB3\xF3" "d\xBC$", BladFormatu::Brak},  // Polish letters inside a literal
        {"\xA3", BladFormatu::ZlyZnak},             // and outside
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(sprawdzFormat(p.definicja), p.blad) << p.definicja;
}

// The three error texts are compared byte for byte, and Brak must give an empty string.
TEST(SprawdzFormat, ItsThreeTexts)
{
    EXPECT_STREQ(tekstBleduFormatu(BladFormatu::Pusta), "Nie wprowadzono definicji formatu");
    EXPECT_STREQ(tekstBleduFormatu(BladFormatu::ZlyZnak),
                 "Błąd definicji formatu. W foramcie występują znaki nie mogądze wchodzić w skład definicji "
                 "formatu.");
    EXPECT_STREQ(tekstBleduFormatu(BladFormatu::NiezamknietyTekst),
                 "Nie zamknięty obszar wpisu tekstu użytkownika $");
    EXPECT_STREQ(tekstBleduFormatu(BladFormatu::Brak), "");
}

// Trace of the trimmed definition: "RR" is one field of width 2. "$-$" and "$/$" are two literals
// of width 1, because closing a literal resets the run. "RRR" is a new field of width 3, "$$" is
// an empty literal, and "K" is a field of width 1.
TEST(AnalizujFormat, RunsLiteralsAndTheirWidths)
{
    std::vector<PoleFormatu> pola;
    ASSERT_TRUE(AnalizujFormat("  RR$-$$/$RRR$$K  ", pola));
    EXPECT_EQ(pola, (std::vector<PoleFormatu>{{'R', 2, ""},
                                              {'$', 1, "-"},
                                              {'$', 1, "/"},
                                              {'R', 3, ""},
                                              {'$', 0, ""},
                                              {'K', 1, ""}}));
    // A blank-only definition fails before pola is touched.
    EXPECT_FALSE(AnalizujFormat("   ", pola));
    // Cancelled while splitting.
    EXPECT_FALSE(AnalizujFormat("KKK", pola, [] { return true; }));
    // A literal left open runs to the end.
    ASSERT_TRUE(AnalizujFormat("K$ab", pola));
    EXPECT_EQ(pola.back(), (PoleFormatu{'$', 2, "ab"}));
}

// ostatni caps the run: five K's with a limit of 3 give width 3. From the '$' at position 1, the
// closing '$' at 5 gives a literal of 3.
TEST(DlugoscPola, StopsAtTheLastPosition)
{
    EXPECT_EQ(DlugoscPola('K', 0, "KKKKK", 3), 3u);
    std::string tekst;
    EXPECT_EQ(DlugoscPola('$', 1, "K$abc$", 6, &tekst), 3u);
    EXPECT_EQ(tekst, "abc");
}

// Text is cut on the right or padded with blanks whatever the zero flag says. Numbers keep their
// last digits, so "2004" in 2 becomes "04", and are padded on the left with zeros or blanks. Width
// 0 yields nothing.
TEST(FormatujPole, TextsLeftNumbersRight)
{
    EXPECT_EQ(FormatujPole(5, "Kowalczyk", false, true), "Kowal");
    EXPECT_EQ(FormatujPole(5, "Jan", true, true), "Jan  ");
    EXPECT_EQ(FormatujPole(2, "2004", true, false), "04");
    EXPECT_EQ(FormatujPole(4, "7", true, false), "0007");
    EXPECT_EQ(FormatujPole(4, "7", false, false), "   7");
    EXPECT_EQ(FormatujPole(0, "7", false, false), "");
}

// Card 7 has every text set and card 8 only a name of eight bytes; reader 3 is an RCP reader and
// reader 5 is not. Cards and readers left unset, such as card 9 and reader 0, exercise the
// fallback to blank texts. The libraries are bound first because linia calls through
// libbind::velbase().
class Linia : public ::testing::Test {
protected:
    Tabele tabele;
    BiezacyFormat format;

    Linia()
    {
        przebieg_test::zwiazBiblioteki();
        tabele.pracownicy[7] = {"Jan", "Kowalczyk", "Biuro", "PLAN1"};
        tabele.pracownicy[8] = {"Anna", "\xA3\xEAkawska", "", ""};  // Łękawska, 8 letters
        tabele.czytniki[3] = {"Brama", true};
        tabele.czytniki[5] = {"Magazyn", false};
        format.kodWejscia = "1";
        format.kodWyjscia = "WYJSCIE";
        format.kodWyjsciaSluzbowego = "3";
        format.tekstRcp = "RCP";
        format.tekstNieRcp = "nieRCP";
    }

    // Builds one line with no date cache, from the fixture's format with this definition and zero
    // flag, converting the event minute through ZGRB_LongToDate.
    std::string linia(const std::string& definicja, bool zera, const Zdarzenie& z)
    {
        format.definicja = definicja;
        format.uzupelniajZerami = zera;
        std::vector<PoleFormatu> pola;
        EXPECT_TRUE(AnalizujFormat(definicja, pola)) << definicja;
        std::string wynik;
        dopiszLinie(wynik, pola, z, format, tabele, libbind::velbase().ZGRB_LongToDate);
        return wynik;
    }
};

// As the rows show, the event braces give minute, card, typ and reader. With zero fill the date
// parts are padded with '0', and without it with blanks ("2004- 3- 5  8: 3"). Card 123 in one
// position keeps its last digit, and a name of 9 letters is cut to 5 or padded to 12. Card 9 has
// no record, so its text fields are blanks; reader 0 has no record and is not RCP, so T shows the
// other text. "OO" keeps the last two characters of the exit code, and "OOO" pads the business
// code with blanks despite zero fill. The last two rows check widths of several hundred: 300 K's
// give 299 zeros and then 7.
TEST_F(Linia, DefinitionsAndRecordsGiveTheseBytes)
{
    const int32_t rano = minuta(2004, 3, 5, 8, 3);
    const std::string dlugaKarta(300, 'K');
    const std::string dlugiTekst = "$" + std::string(297, 'x') + "$K";
    std::string dlugaKartaBajty(300, '0');
    dlugaKartaBajty.back() = '7';
    std::string dlugiTekstBajty(298, 'x');
    dlugiTekstBajty.back() = '7';
    const struct {
        std::string definicja;
        bool zera;
        Zdarzenie z;
        std::string bajty;
    } przypadki[] = {
        {"KKK$;$RRRR$-$MM$-$DD$ $gg$:$mm$;$O", true, {rano, 7, 0, 3}, "007;2004-03-05 08:03;1"},
        {"KKK$;$RRRR$-$MM$-$DD$ $gg$:$mm$;$O", false, {rano, 7, 0, 3}, "  7;2004- 3- 5  8: 3;1"},
        {"RR", true, {rano, 7, 0, 3}, "04"},
        {"K", true, {rano, 123, 0, 3}, "3"},
        {"$-$$/$", true, {rano, 7, 0, 3}, "-/"},
        {"RR$-$RR", true, {rano, 7, 0, 3}, "04-04"},
        {"NNNNN", true, {rano, 7, 0, 3}, "Kowal"},
        {"NNNNNNNNNNNN", true, {rano, 7, 0, 3}, "Kowalczyk   "},
        {"NNNNNNNNNN$|$", true, {rano, 8, 0, 3}, "\xA3\xEAkawska  |"},
        {"VVVV$|$TTTTTTT$|$CC", true, {rano, 7, 0, 0}, "    |nieRCP |00"},
        {"VVVVVVVV$|$TTTT", false, {rano, 7, 0, 3}, "Brama   |RCP "},
        {"VVVVVVVV$|$TTTTTTT", false, {rano, 7, 0, 5}, "Magazyn |nieRCP "},
        {"II$|$NN$|$GG$|$PP$|$KKK", false, {rano, 9, 0, 3}, "  |  |  |  |  9"},
        {"IIII$|$GGGGG$|$PPPPP", false, {rano, 7, 0, 3}, "Jan |Biuro|PLAN1"},
        {"OO", true, {rano, 7, 1, 3}, "IE"},
        {"OOO", true, {rano, 7, 2, 3}, "  3"},
        {dlugaKarta, true, {rano, 7, 0, 3}, dlugaKartaBajty},
        {dlugiTekst, true, {rano, 7, 0, 3}, dlugiTekstBajty},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(linia(p.definicja, p.zera, p.z), p.bajty) << p.definicja << " zera=" << p.zera;
}

// The last minute of a year and the first minute of the next, with every part padded to two
// digits.
TEST_F(Linia, MidnightAndTheLastMinuteOfTheYear)
{
    EXPECT_EQ(linia("DD$.$MM$.$RRRR$ $gg$:$mm", true, {minuta(2004, 12, 31, 23, 59), 7, 0, 3}),
              "31.12.2004 23:59");
    EXPECT_EQ(linia("DD$.$MM$.$RRRR$ $gg$:$mm", true, {minuta(2005, 1, 1), 7, 0, 3}), "01.01.2005 00:00");
}

} // namespace

namespace {

// Lookup trims and folds case on both sides, so "  kadry   " finds the later "KADRY" record. The
// test expects isDeleted to hold for the earlier record's definition, and also when that
// definition has blanks around it. Case folding must cover bytes above 0x7F too. A blank name and
// an unknown one give nullptr.
TEST(ZnajdzFormatUruchomienia, TheFirstLiveRecordOfTheNameLetterCaseAndBlanksAside)
{
    auto f = [](const std::string& nazwa, const std::string& definicja) {
        exportfile::ExportFormat x;
        x.name = exportfile::fitField(nazwa, exportfile::kFormatNameFieldWidth);
        x.definition = exportfile::fitField(definicja, exportfile::kFormatDefinitionWidth);
        return x;
    };
    const std::vector<exportfile::ExportFormat> tabela = {f("", "XKONIECX"), f("Kadry", "xkoniecx"),
                                                          f("\xA3\xF3" "d\x9F", "KKK"), f("KADRY", "RRRR")};
    EXPECT_EQ(znajdzFormatUruchomienia(tabela, "  kadry   "), &tabela[3]);
    EXPECT_EQ(znajdzFormatUruchomienia(tabela, "\xA3\xD3" "D\x8F"), &tabela[2]);  // ŁÓDŹ for Łódź
    EXPECT_EQ(znajdzFormatUruchomienia(tabela, "   "), nullptr);
    EXPECT_EQ(znajdzFormatUruchomienia(tabela, "Brak"), nullptr);
    EXPECT_EQ(znajdzFormatUruchomienia({f("Kadry", " XKONIECX ")}, "Kadry"), nullptr);
}

// A one-day period runs from that day's midnight to the next day's. A first day one day after the
// last yields an empty period with od equal to do_, and two days after yields none.
TEST(OkresEksportu, MidnightToTheMidnightAfterTheLastDay)
{
    przebieg_test::zwiazBiblioteki();
    const auto zDaty = libbind::velbase().ZGRB_DateToLong;
    const auto jedenDzien = okresEksportu({2004, 3, 5}, {2004, 3, 5}, zDaty);
    ASSERT_TRUE(jedenDzien);
    EXPECT_EQ(jedenDzien->od, minuta(2004, 3, 5));
    EXPECT_EQ(jedenDzien->do_, minuta(2004, 3, 6));
    // A first day one day after the last passes (from equals to); two days do not.
    const auto dzienPo = okresEksportu({2004, 3, 6}, {2004, 3, 5}, zDaty);
    ASSERT_TRUE(dzienPo);
    EXPECT_EQ(dzienPo->od, dzienPo->do_);
    EXPECT_FALSE(okresEksportu({2004, 3, 7}, {2004, 3, 5}, zDaty));
}

} // namespace

namespace {

using namespace przebieg;
using przebieg_test::minuta;

// The format a new installation brings (written into TEMP at build time) gives
// the line its description promises.
TEST(DomyslnyFormat, TheInstalledFormatGivesItsExampleLine)
{
    przebieg_test::zwiazBiblioteki();
    // FORMAT.DAT is read as raw bytes from TEMP under the build's binary folder and decoded with
    // decodeFormats; the test stops at once if the file is missing.
    std::ifstream plik(std::string(PRZEBIEG_BIN_DIR) + "/TEMP/FORMAT.DAT", std::ios::binary);
    ASSERT_TRUE(plik) << "FORMAT.DAT of the program folder's TEMP";
    const std::string bajty((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
    const std::vector<exportfile::ExportFormat> tabela = exportfile::decodeFormats(bajty);
    // The default format is found by the same name lookup a run uses.
    const exportfile::ExportFormat* domyslny = znajdzFormatUruchomienia(tabela, "Domy\x9Clny");
    ASSERT_NE(domyslny, nullptr);
    const BiezacyFormat format = biezacyFormat(*domyslny);
    std::vector<PoleFormatu> pola;
    ASSERT_TRUE(AnalizujFormat(format.definicja, pola));
    std::string wynik;
    // Empty tables leave only the date, card and O fields to take values from the event. The
    // installed format must give the same line as the first row of the Linia table.
    dopiszLinie(wynik, pola, {minuta(2004, 3, 5, 8, 3), 7, 0, 3}, format, Tabele{},
                libbind::velbase().ZGRB_LongToDate);
    EXPECT_EQ(wynik, "007;2004-03-05 08:03;1");
}

} // namespace

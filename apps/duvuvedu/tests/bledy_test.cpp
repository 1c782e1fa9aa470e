/*
 * Tests the program's error boxes and About box through a fixture whose scripted seams record
 * every message box and answer each one with a queued reply. The file error test runs every number
 * from 0 to 80 with and without a box, and the library test takes chosen cases. The About test
 * starts the program on one employee file before reading the dialog's labels.
 */
#include "globalne.h"
#include "duvuvedu_fixture.h"
#include "okna_programu.h"

#include <QLabel>
#include <QPushButton>
#include <map>

namespace duvuvedu_test {
namespace {

class Bledy : public DuvuveduFixture {};

TEST_F(Bledy, FileErrorsOverTheWholeRangeWithAndWithoutABox)
{
    const std::map<int, QString> teksty = {
        {52, "Nieprawidłowa nazwa pliku P\rDalej"},
        {53, "Plik P nieistnieje \rDalej"},
        {55, "Plik P jest już otwarty. "},
        {57, "Błąd urządzenia I/O."},
        {61, "Dysk jest pełny \rDalej"},
        {68, "Urządzenie niedostępne."},
        {70, "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.\rDalej"},
        {71, "Dysk niegotowy."},
        {75, "Brak dostępu do pliku P\rDalej"},
        {76, "Nie odnaleziono pliku P\rDalej"},
    };
    // Only the listed numbers return true, and a box appears only for those with show set. An
    // answer is queued just before each box that is expected.
    for (int n = 0; n <= 80; ++n)
        for (bool show : {false, true}) {
            const auto it = teksty.find(n);
            const bool znany = it != teksty.end();
            seams.boxes.clear();
            if (znany && show)
                seams.answer(seams::Answer::Ok);
            EXPECT_EQ(duvuvedu::g().PokazBladPliku(static_cast<int16_t>(n), "P", "Dalej", show), znany) << n;
            if (znany && show) {
                ASSERT_EQ(seams.boxes.size(), 1u) << n;
                EXPECT_EQ(seams.boxes[0].text, it->second);
                EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
                EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
            } else {
                EXPECT_TRUE(seams.boxes.empty()) << n << " " << show;
            }
        }
    // With an empty name and tail, the text keeps the blank after "pliku" and the \r.
    seams.answer(seams::Answer::Ok);
    duvuvedu::g().PokazBladPliku(76, "", "", true);
    EXPECT_EQ(seams.boxes.back().text, "Nie odnaleziono pliku \r");
}

TEST_F(Bledy, LibraryCodesThirteenIsAnyOtherCode)
{
    struct Case {
        uint8_t code;
        bool show;
        QString text;  // empty: no box
    };
    // Code 0 returns false and every other code returns true. 63, and 2 without show, give no box,
    // while 12 without show still gets the generic text that 13 gets with show.
    const Case cases[] = {
        {0, true, ""},
        {63, true, ""},
        {2, false, ""},
        {5, true, "Niepoprawny zakres raportu.\rPlan pracy nie obejmuje ustalonego przedziału raportowania."},
        {13, true, "Wystąpił błąd biblioteki numer: 13"},
        {12, false, "Wystąpił błąd biblioteki numer: 12"},
    };
    for (const Case& c : cases) {
        seams.boxes.clear();
        if (!c.text.isEmpty())
            seams.answer(seams::Answer::Ok);
        EXPECT_EQ(duvuvedu::g().PokazBladBiblioteki(c.code, c.show), c.code != 0) << int(c.code);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty()) << int(c.code);
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].text, c.text);
        }
    }
}

TEST_F(Bledy, AboutBoxShowsTheThreeLibraries)
{
    // One employee file with card 7 in its history is enough for uruchom to start the program.
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    ASSERT_TRUE(uruchom());
    duvuvedu::g().NazwaPakietu = "Pakiet testowy";
    QStringList linie;
    seams.onDialog("frmAbout", [&](QDialog& d) {
        auto& a = static_cast<duvuvedu::frmAbout&>(d);
        linie << a.lblPakiet->text() << a.lblCommVersion->text() << a.lblBaseVersion->text()
              << a.lblEventVersion->text() << a.windowTitle();
        return int(QDialog::Accepted);
    });
    okno->cmdAbout_Click();
    EXPECT_EQ(linie, QStringList({"Pakiet testowy", "Biblioteka raportu 1.06", "Biblioteka podstawowa 1.02",
                                  "Biblioteka edytora zdarzeń 1.02", "Informacje o programie Duvuvedu"}));
    // The minor number is always shown with two digits.
    EXPECT_EQ(okna::tekstWersjiBiblioteki(1, 10), "1.10");
    EXPECT_EQ(okna::tekstWersjiBiblioteki(1, 0), "1.00");
}

} // namespace
} // namespace duvuvedu_test

#include "bledy.h"
#include "edytor_fake.h"

namespace grafikon_test {
namespace {

using Bledy = GrafikonFixture;

TEST_F(Bledy, FileErrorTable)
{
    EXPECT_FALSE(grafikon::PokazBladPliku(54, "X.PLN", "", true));
    EXPECT_FALSE(grafikon::PokazBladPliku(62, "X.PLN", "", true));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(grafikon::PokazBladPliku(53, "X.PLN", "", false));
    EXPECT_TRUE(seams.boxes.empty());

    EXPECT_TRUE(grafikon::PokazBladPliku(53, "", "", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Plik  nieistnieje \r");
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(grafikon::PokazBladPliku(76, "A.PLN", "dalej", true));
    EXPECT_EQ(lastBox().text, "Nie odnaleziono pliku A.PLN\rdalej");
}

TEST_F(Bledy, LibraryResultTable)
{
    EXPECT_FALSE(grafikon::PokazBladBiblioteki(0, true));
    EXPECT_TRUE(grafikon::PokazBladBiblioteki(54, false));
    EXPECT_TRUE(grafikon::PokazBladBiblioteki(53, false));
    EXPECT_TRUE(grafikon::PokazBladBiblioteki(63, true));  // aborted: never a box
    EXPECT_TRUE(seams.boxes.empty());

    struct Przypadek {
        uint8_t kod;
        QString tekst;
    };
    for (const Przypadek& p : {Przypadek{1, "Błąd operacji dyskowej."},
                               Przypadek{5, "Niepoprawny zakres raportu.\rPlan pracy nie obejmuje ustalonego "
                                            "przedziału raportowania."},
                               Przypadek{6, "Przekroczona liczba planów pracy."},
                               Przypadek{13, "Wystąpił błąd biblioteki numer: 13"},
                               Przypadek{200, "Wystąpił błąd biblioteki numer: 200"}}) {
        SCOPED_TRACE(p.kod);
        EXPECT_TRUE(grafikon::PokazBladBiblioteki(p.kod, true));
        EXPECT_EQ(lastBox().text, p.tekst);
        EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
        EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    }
}

TEST_F(Bledy, ScheduleFieldReset)
{
    edytor.wpisz(Pole::Od, 6, "08:00");
    edytor.wpisz(Pole::Pozostale, 3, "01:00");
    edytor.wpisz(Pole::Norma, 0, "08:00");
    grafikon::WyczyscHarmonogramy();
    for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo})
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(edytor.wpisany(p, i), "");
            EXPECT_EQ(edytor.wartosc(p, i), "-1");
        }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(edytor.wartosc(Pole::Pozostale, i), "-1");
    EXPECT_EQ(edytor.tekst(Pole::Norma, 0), "08:00");  // not a schedule field
}

} // namespace
} // namespace grafikon_test

/*
 * Checks the file-error and library-error boxes of the program's globals against a fixture whose
 * seams record every box. Each test first asserts which codes return true or false without showing
 * anything. It then shows boxes and compares their text, title and icon.
 */
#include "edytor_fake.h"
#include "globalne.h"

namespace grafikon_test {
namespace {

// The program's file-error and library-error boxes, as its values set them up.
using Bledy = GrafikonFixture;

TEST_F(Bledy, FileErrorTable)
{
    // Codes 54 and 62 return false and, like 53 with showing turned off, add no box.
    EXPECT_FALSE(grafikon::globalne().PokazBladPliku(54, "X.PLN", "", true));
    EXPECT_FALSE(grafikon::globalne().PokazBladPliku(62, "X.PLN", "", true));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(grafikon::globalne().PokazBladPliku(53, "X.PLN", "", false));
    EXPECT_TRUE(seams.boxes.empty());

    EXPECT_TRUE(grafikon::globalne().PokazBladPliku(53, "", "", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    // An empty file name leaves two spaces in the text.
    EXPECT_EQ(lastBox().text, "Plik  nieistnieje \r");
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(grafikon::globalne().PokazBladPliku(76, "A.PLN", "dalej", true));
    EXPECT_EQ(lastBox().text, "Nie odnaleziono pliku A.PLN\rdalej");
}

TEST_F(Bledy, LibraryResultTable)
{
    // Code 0 returns false even when asked to show.
    EXPECT_FALSE(grafikon::globalne().PokazBladBiblioteki(0, true));
    EXPECT_TRUE(grafikon::globalne().PokazBladBiblioteki(54, false));
    EXPECT_TRUE(grafikon::globalne().PokazBladBiblioteki(53, false));
    EXPECT_TRUE(grafikon::globalne().PokazBladBiblioteki(63, true));  // aborted: never a box
    // Not asked to show: nothing at all, not even for a code without a text of its own.
    EXPECT_TRUE(grafikon::globalne().PokazBladBiblioteki(200, false));
    EXPECT_TRUE(seams.boxes.empty());

    struct Przypadek {
        uint8_t kod;
        QString tekst;
    };
    // Codes without a text of their own fall back to the generic text with the number appended.
    for (const Przypadek& p : {Przypadek{1, "Błąd operacji dyskowej."},
                               Przypadek{5, "Niepoprawny zakres raportu.\rPlan pracy nie obejmuje ustalonego "
                                            "przedziału raportowania."},
                               Przypadek{6, "Przekroczona liczba planów pracy."},
                               Przypadek{13, "Wystąpił błąd biblioteki numer: 13"},
                               Przypadek{200, "Wystąpił błąd biblioteki numer: 200"}}) {
        SCOPED_TRACE(p.kod);
        EXPECT_TRUE(grafikon::globalne().PokazBladBiblioteki(p.kod, true));
        EXPECT_EQ(lastBox().text, p.tekst);
        EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
        EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    }
}
} // namespace
} // namespace grafikon_test

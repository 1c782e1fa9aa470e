// The employee list reads each listed file under its own name: a name that
// spells a path elsewhere reaches nothing there, bytes that are no UTF-8
// are kept, and the data tree stays as it was.
#include "admindata/plik_pracownika.h"
#include "duvuvedu_fixture.h"
#include "testing/nazwy_wpisow.h"

#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

namespace nazwy = testing_support::nazwy;

class Nazwy : public DuvuveduFixture {};

TEST_F(Nazwy, TheListReadsEachFileAsItselfAndChangesNothing)
{
    const fs::path f = prog / "DANE" / "PERSONEL";
    for (const nazwy::Nazwa& n : nazwy::nazwy(2, "001")) {
        SCOPED_TRACE(n.opis + ": " + nazwy::widoczna(n.nazwa));
        fs::remove_all(f);
        fs::remove_all(prog / "outside");
        fs::remove_all(prog / "DANE" / "GRP");
        const nazwy::Pulapki pulapki = nazwy::ulozPulapki(prog.path(), f, "001");
        // Read from a trap instead, the list would show its employee.
        for (const fs::path& poza : pulapki.poza)
            testing_support::writeFile(poza, plikPracownika("Pułapka", "X", {{100, 1}}));
        pracownik(n.nazwa, plikPracownika("Kowalski", "Jan", {{100, 1}}));

        // A listed name is no employee's stem: the load ends there. A hidden
        // one is not listed, and the damaged file after it ends the load.
        const bool ukryta = n.nazwa[0] == '.';
        seams.answer(ukryta ? seams::Answer::No : seams::Answer::Ok);
        seams.boxes.clear();

        const nazwy::Obraz przed = nazwy::obraz(prog.path());
        nazwy::Otwarcia otwarcia;
        EXPECT_FALSE(uruchom());
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text.startsWith(ukryta ? "Wykryto nieprawidłowy plik: " : "Wykryto błędne pliki "),
                  true)
            << seams.boxes[0].text.toStdString();
        EXPECT_EQ(nazwy::roznice(przed, nazwy::obraz(prog.path())), "");
        for (const fs::path& poza : pulapki.poza)
            EXPECT_FALSE(otwarcia.otwarto(poza)) << poza;
        if (!ukryta) {
            EXPECT_TRUE(otwarcia.otwarto(f / n.nazwa));
        }
        for (int r = 0; r < okno->lstListaPracownikow->topLevelItemCount(); ++r)
            EXPECT_NE(okno->lstListaPracownikow->topLevelItem(r)->text(1), "Pułapka");
        okno.reset();
    }
}

} // namespace
} // namespace duvuvedu_test

// The employee list reads each listed file under its own name: a name that
// spells a path elsewhere reaches nothing there, bytes that are no UTF-8
// are kept, and the data tree stays as it was.
#include "lista_fake.h"
#include "testing/nazwy_wpisow.h"

namespace grafikon_test {
namespace {

namespace nazwy = testing_support::nazwy;

class Nazwy : public PracownicyFixture {};

TEST_F(Nazwy, TheListReadsEachFileAsItselfAndChangesNothing)
{
    for (const nazwy::Nazwa& n : nazwy::nazwy(2, "001")) {
        SCOPED_TRACE(n.opis + ": " + nazwy::widoczna(n.nazwa));
        testing_support::TempDataTree drzewo;
        grafikon::globalne().SciezkaDanych = QString::fromStdString(drzewo.path().string());
        grafikon::globalne().NapotkaneNumery.fill(false);  // as at the program's start
        const fs::path f = drzewo.dane() / "PERSONEL";
        const nazwy::Pulapki pulapki = nazwy::ulozPulapki(drzewo.path(), f, "001");
        // Read from a trap instead, the list would show its employee.
        for (const fs::path& poza : pulapki.poza)
            testing_support::writeFile(poza, admindata::zapiszPlikPracownika(pracownik("Pułapka", "X", 1)));
        testing_support::writeFile(f / n.nazwa, admindata::zapiszPlikPracownika(pracownik("Kowalski", "Jan", 1)));

        const nazwy::Obraz przed = nazwy::obraz(drzewo.path());
        nazwy::Otwarcia otwarcia;
        grafikon::WczytajPracownikow(pasek);
        EXPECT_EQ(nazwy::roznice(przed, nazwy::obraz(drzewo.path())), "");
        for (const fs::path& poza : pulapki.poza)
            EXPECT_FALSE(otwarcia.otwarto(poza)) << poza;
        // A hidden name is no employee file; any other is read as itself.
        if (n.nazwa[0] != '.') {
            EXPECT_TRUE(otwarcia.otwarto(f / n.nazwa));
        }
        for (const QStringList& w : lista.wiersze)
            EXPECT_NE(w.value(1), "Pułapka");
    }
}

} // namespace
} // namespace grafikon_test

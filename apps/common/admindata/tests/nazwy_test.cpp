// Names read from a folder are names, never paths: each routine that takes
// an entry of a listing (deleting a reader's folder, rewriting an employee
// file, the employee listings every program reads) touches that entry and
// nothing else, whatever bytes its name holds.
#include "admindata/czytniki.h"
#include "admindata/pracownicy.h"
#include "admindata/tabele.h"
#include "listy.h"
#include "pomoc.h"
#include "testing/nazwy_wpisow.h"

#include <functional>

using namespace admindata;
using namespace admindata_test;
namespace nazwy = testing_support::nazwy;

namespace {

class Nazwy : public DaneTest {
public:
    // What the table's routines reach through the fixture.
    using DaneTest::k;

    static admindata::EmployeeFile kowalski(std::optional<std::string> grupa = std::nullopt)
    {
        return pracownik("Kowalski", "Jan", {{1, 1}}, "****", std::move(grupa));
    }
};

struct Procedura {
    const char* opis;
    std::string katalog;  // under DANE
    int glebokosc;        // of the folder below the program folder
    std::string rozszerzenie;
    // The folder's own files beside the entry `nazwa` (already written).
    std::function<void(Nazwy&, const fs::path& katalog)> uloz;
    // Runs the routine on the entry; gives the picture expected afterwards.
    std::function<nazwy::Obraz(Nazwy&, const fs::path& korzen, const fs::path& katalog, const std::string& nazwa,
                               nazwy::Obraz przed)>
        uruchom;
    bool czytaWpis;  // the routine reads the entry (a listed one: no hidden name)
};

TEST_F(Nazwy, EachRoutineTouchesTheEntryItIsGivenAndNothingElse)
{
    const std::vector<Procedura> procedury = {
        {"deleting a reader's folder", "CZYTNIKI/Czytnik.001", 3, "DAT",
         [](Nazwy&, const fs::path& f) {
             writeFile(f / "NAZWA.DAT", "Brama\r\n");
             writeFile(f / "RCP.FLG", "Czytnik RCP\r\n");
         },
         [](Nazwy& t, const fs::path& korzen, const fs::path& f, const std::string&, nazwy::Obraz przed) {
             // Its own files go; the folders in it keep it, with theirs.
             EXPECT_FALSE(UsunKatalogCzytnika(t.k, 1));
             const std::string wKatalogu = nazwy::klucz(korzen, f) + "/";
             std::erase_if(przed, [&](const auto& wpis) {
                 const auto& [k, v] = wpis;
                 return k.rfind(wKatalogu, 0) == 0 && k.find('/', wKatalogu.size()) == std::string::npos &&
                        v.rfind("f:", 0) == 0;
             });
             return przed;
         },
         false},
        {"rewriting the employee file of that name", "PERSONEL", 2, "001", {},
         [](Nazwy& t, const fs::path&, const fs::path&, const std::string& nazwa, nazwy::Obraz przed) {
             // The name is no employee's stem: the file stays as it is.
             const size_t kropka = nazwa.rfind('.');
             EXPECT_FALSE(ZapiszGrupePracownika(t.k, QString::fromStdString(nazwa.substr(0, kropka)),
                                                QString::fromStdString(nazwa.substr(kropka + 1)), "Hala"));
             return przed;
         },
         false},
        {"rewriting an employee file beside it", "PERSONEL", 2, "001",
         [](Nazwy&, const fs::path& f) { writeFile(f / "KOWALSKI.001", zapiszPlikPracownika(kowalski())); },
         [](Nazwy& t, const fs::path& korzen, const fs::path& f, const std::string&, nazwy::Obraz przed) {
             EXPECT_TRUE(ZapiszGrupePracownika(t.k, "KOWALSKI", "001", "Hala"));
             przed[nazwy::klucz(korzen, f / "KOWALSKI.001")] = "f:" + zapiszPlikPracownika(kowalski("Hala"));
             return przed;
         },
         false},
        {"the employee table of the export and access-control programs", "PERSONEL", 2, "001", {},
         [](Nazwy& t, const fs::path&, const fs::path&, const std::string&, nazwy::Obraz przed) {
             EmployeeTable tabela;
             EXPECT_EQ(WczytajPracownikow(t.k, tabela, nullptr), -1);
             return przed;
         },
         true},
        {"the administrator's employee list", "PERSONEL", 2, "001", {},
         [](Nazwy& t, const fs::path&, const fs::path&, const std::string&, nazwy::Obraz przed) {
             Wczytanie w;
             EXPECT_TRUE(WczytajPracownikow(t.k, kListaPracownikow, w.listy, w.postep, w.tabele, {}));
             return przed;
         },
         true},
    };

    for (const Procedura& p : procedury) {
        for (const nazwy::Nazwa& n : nazwy::nazwy(p.glebokosc, p.rozszerzenie)) {
            SCOPED_TRACE(std::string(p.opis) + ", " + n.opis + ": " + nazwy::widoczna(n.nazwa));
            testing_support::TempDataTree drzewo;
            k.sciezkaDanych = drzewo.path().string();
            const fs::path f = drzewo.dane() / p.katalog;
            const nazwy::Pulapki pulapki = nazwy::ulozPulapki(drzewo.path(), f, p.rozszerzenie);
            writeFile(f / n.nazwa, admindata::zapiszPlikPracownika(kowalski()));
            if (p.uloz)
                p.uloz(*this, f);

            const nazwy::Obraz przed = nazwy::obraz(drzewo.path());
            nazwy::Otwarcia otwarcia;
            const nazwy::Obraz oczekiwany = p.uruchom(*this, drzewo.path(), f, n.nazwa, przed);
            EXPECT_EQ(nazwy::roznice(oczekiwany, nazwy::obraz(drzewo.path())), "");
            for (const fs::path& poza : pulapki.poza)
                EXPECT_FALSE(otwarcia.otwarto(poza)) << poza;
            if (p.czytaWpis && n.nazwa[0] != '.') {
                EXPECT_TRUE(otwarcia.otwarto(f / n.nazwa));
            }
            EXPECT_TRUE(seams.boxes.empty());
            EXPECT_TRUE(bledy.empty());
            seams.boxes.clear();
            bledy.clear();
        }
    }
}

// A reader entry of the right length whose number is no number draws the
// delete question; the folder that goes is that entry, never the path its
// name spells.
TEST_F(Nazwy, AMalformedReaderEntryIsRemovedAsItselfOnly)
{
    const fs::path czytniki = dane("CZYTNIKI");
    fs::create_directories(czytniki / "czytnik.0\\1");
    fs::create_directories(czytniki / "czytnik.0" / "1");
    const nazwy::Obraz przed = nazwy::obraz(tree.path());
    seams.answer(seams::Answer::Yes);
    std::vector<ReaderEntry> lista;
    EXPECT_EQ(WczytajListeCzytnikow(k, lista), 0);
    nazwy::Obraz oczekiwany = przed;
    oczekiwany.erase(nazwy::klucz(tree.path(), czytniki / "czytnik.0\\1"));
    EXPECT_EQ(nazwy::roznice(oczekiwany, nazwy::obraz(tree.path())), "");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Wykryto nieprawidłową nazwę katalogu: czytnik.0\\1\rCzy usunąć katalog?");
    EXPECT_TRUE(bledy.empty());
}

} // namespace

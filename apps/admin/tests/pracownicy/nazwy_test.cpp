// The employee editor's number checks read DANE/PERSONEL through the one
// listing of the employee files: a number is taken by an ordinary file that
// has it as its extension, under the file's own name; a folder takes none,
// and a name is never read as the path its backslashes spell.
#include "pracownicy_fixture.h"

#include <functional>

namespace pracownicy_test {
namespace {

using admin::frmPracownicyEdycja;
using testing_support::writeFile;

class NazwyPersonelu : public PracownicyFixture {};

TEST_F(NazwyPersonelu, ANumberIsTakenByAnEmployeeFileOfThatExtensionOnly)
{
    struct Przypadek {
        const char* opis;
        std::function<void(const fs::path& personel)> uloz;  // beside NOWAK.001
        bool zajety;                                          // number 5 is taken
    };
    const std::vector<Przypadek> przypadki = {
        // A damaged file: the path its name spells holds nothing.
        {"a file named K\\OWALSKI.005",
         [](const fs::path& p) { writeFile(p / "K\\OWALSKI.005", "xx"); }, true},
        {"a folder X.005", [](const fs::path& p) { fs::create_directories(p / "X.005"); }, false},
        {"a folder named K\\OWALSKI.005 and a file K/OWALSKI.005",
         [](const fs::path& p) {
             fs::create_directories(p / "K\\OWALSKI.005");
             writeFile(p / "K" / "OWALSKI.005", bajty("Kowalski", "Jan", 5));
         },
         false},
    };
    seams.onDialog("frmListaPlikow", [](QDialog& d) {
        d.reject();
        return 0;
    });
    for (const Przypadek& p : przypadki) {
        for (const bool nowy : {true, false}) {
            SCOPED_TRACE(std::string(p.opis) + (nowy ? ", a new employee" : ", an edit"));
            fs::remove_all(personel());
            fs::create_directories(personel());
            pracownik("NOWAK.001", "Nowak", "Jan", 1);
            p.uloz(personel());
            const std::vector<std::string> przed = pliki();
            EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
            seams.boxes.clear();

            // The editor as the employee window opens it: for an edit, on the
            // row of NOWAK.001.
            admin::AdminGlobals& g = admin::globalne();
            g.NowyPracownik = nowy;
            g.EdycjaAnulowana = false;
            g.BiezacyWiersz = 1;
            frmPracownicyEdycja ed;
            if (!nowy) {
                ed.txtNumer->setText("001");
                ed.txtNazwisko->setText("Nowak");
                ed.txtImie->setText("Jan");
            }
            ASSERT_TRUE(ed.Otworz());
            if (p.zajety)
                seams.answer(Answer::Ok);
            wpisz(ed, "5", nowy ? "Lis" : "Nowak", nowy ? "Ewa" : "Jan");

            if (p.zajety) {
                EXPECT_EQ(seams.boxes.size(), 1u);
                if (!seams.boxes.empty()) {
                    EXPECT_EQ(lastBox().text, "Numer karty jest już wykorzystywany przez innego pracownika.\r"
                                              "Najbliższy wolny numer : 6");
                }
                EXPECT_NE(ed.result(), QDialog::Accepted);
                EXPECT_EQ(pliki(), przed);
            } else {
                EXPECT_TRUE(seams.boxes.empty());
                EXPECT_EQ(ed.result(), QDialog::Accepted);
                std::vector<std::string> po = przed;
                if (nowy) {
                    po.push_back("LIS.005");
                } else {
                    std::erase(po, "NOWAK.001");
                    po.push_back("NOWAK.005");
                }
                std::sort(po.begin(), po.end());
                EXPECT_EQ(pliki(), po);
            }
            admin_test::zamknijOkna();
        }
    }
}

} // namespace
} // namespace pracownicy_test

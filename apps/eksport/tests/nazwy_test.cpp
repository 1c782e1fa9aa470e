// The definition list keeps each file's name as the folder listed it: the
// list reads, Usuń deletes and the editor replaces that entry and nothing
// else, whatever bytes the name holds.
#include "eksport_fixture.h"
#include "eksporty.h"
#include "frm_edycja_eksportu.h"
#include "frm_root.h"
#include "listy/listy.h"
#include "testing/nazwy_wpisow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace eksport;
using namespace eksport_test;
namespace nazwy = testing_support::nazwy;

namespace {

class Nazwy : public EksportFixture {
public:
    Nazwy() { format("RCP"); }

    // Selects the row of the definition named `nazwa`; false when none shows it.
    static bool wybierz(frmRoot& okno, const QString& nazwa)
    {
        for (int r = 0; r < okno.lstEksport->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = okno.lstEksport->topLevelItem(r);
            if (item->text(0) == nazwa) {
                okno.lstEksport->setCurrentItem(item);
                item->setSelected(true);
                return true;
            }
        }
        return false;
    }

    seams::ScriptedSeams& skrypt() { return seams; }
};

struct Procedura {
    const char* opis;
    // Runs on the listed window; gives the picture expected afterwards.
    std::function<nazwy::Obraz(Nazwy&, frmRoot&, const fs::path& korzen, const fs::path& katalog,
                               const std::string& nazwa, nazwy::Obraz przed)>
        uruchom;
    size_t pytania;  // the boxes the action shows on its way
};

TEST_F(Nazwy, EachActionOfTheListTouchesItsRowsOwnFileAndNothingElse)
{
    const std::vector<Procedura> procedury = {
        {"the list",
         [](Nazwy&, frmRoot& okno, const fs::path&, const fs::path&, const std::string& nazwa, nazwy::Obraz przed) {
             // The row shows the file's own definition and keeps its name.
             EXPECT_TRUE(wybierz(okno, "Wpis"));
             const QList<QTreeWidgetItem*> wybrane = okno.lstEksport->selectedItems();
             EXPECT_EQ(wybrane.size(), 1);
             if (!wybrane.isEmpty()) {
                 EXPECT_EQ(nazwy::widoczna(listy::PlikWiersza(wybrane.front())), nazwy::widoczna(nazwa));
             }
             EXPECT_FALSE(wybierz(okno, "Pułapka"));
             return przed;
         },
         0},
        {"Usuń",
         [](Nazwy& t, frmRoot& okno, const fs::path& korzen, const fs::path& f, const std::string& nazwa,
            nazwy::Obraz przed) {
             EXPECT_TRUE(wybierz(okno, "Wpis"));
             t.skrypt().answer(seams::Answer::Yes);
             okno.cmdUsun_Click();
             EXPECT_FALSE(wybierz(okno, "Wpis"));
             przed.erase(nazwy::klucz(korzen, f / nazwa));
             return przed;
         },
         1},
        {"Edytuj and Ok",
         [](Nazwy& t, frmRoot& okno, const fs::path& korzen, const fs::path& f, const std::string& nazwa,
            nazwy::Obraz przed) {
             EXPECT_TRUE(wybierz(okno, "Wpis"));
             t.skrypt().onDialog("frmEdycjaEksportu", [](QDialog& d) {
                 auto& e = static_cast<frmEdycjaEksportu&>(d);
                 EXPECT_EQ(e.lblNazwaF->text(), "RCP");
                 QTest::mouseClick(e.cmdOk, Qt::LeftButton);
                 return e.result();
             });
             okno.cmdEdytuj_Click();
             // The edited definition moves to the first free number; the old
             // file goes.
             przed.erase(nazwy::klucz(korzen, f / nazwa));
             exportfile::ExportDefinition d;
             EXPECT_TRUE(CzytajEksport("000.EXP", d));
             EXPECT_EQ(textcode::trimSpaces(d.name), "Wpis");
             przed[nazwy::klucz(korzen, f / "000.EXP")] = "f:" + readFile(f / "000.EXP");
             return przed;
         },
         0},
    };

    for (const Procedura& p : procedury) {
        for (const nazwy::Nazwa& n : nazwy::nazwy(2, "EXP")) {
            SCOPED_TRACE(std::string(p.opis) + ", " + n.opis + ": " + nazwy::widoczna(n.nazwa));
            testing_support::TempDataTree drzewo;
            globalne().SciezkaDanych = QString::fromStdString(drzewo.path().string());
            const fs::path f = drzewo.dane() / "EKSPORTY";
            const nazwy::Pulapki pulapki = nazwy::ulozPulapki(drzewo.path(), f, "EXP");
            // Read from a trap instead, a row would show "Pułapka".
            exportfile::ExportDefinition d;
            d.name = cp("Pułapka");
            d.formatName = "RCP";
            for (const fs::path& poza : pulapki.poza)
                writeFile(poza, exportfile::encodeDefinition(d));
            d.name = "Wpis";
            writeFile(f / n.nazwa, exportfile::encodeDefinition(d));

            const nazwy::Obraz przed = nazwy::obraz(drzewo.path());
            nazwy::Otwarcia otwarcia;
            frmRoot okno;
            ListaEksportow();
            okno.ustawSortowanie(true);
            const nazwy::Obraz oczekiwany = p.uruchom(*this, okno, drzewo.path(), f, n.nazwa, przed);
            EXPECT_EQ(nazwy::roznice(oczekiwany, nazwy::obraz(drzewo.path())), "");
            for (const fs::path& poza : pulapki.poza)
                EXPECT_FALSE(otwarcia.otwarto(poza)) << poza;
            EXPECT_EQ(seams.boxes.size(), p.pytania);
            seams.boxes.clear();
        }
    }
}

} // namespace

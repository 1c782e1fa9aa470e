// Names read from a folder are names, never paths. The employee list reads
// each listed file under its own name: a name that spells a path elsewhere
// reaches nothing there, bytes that are no UTF-8 are kept, and the data tree
// stays as it was. The plan list and the plan commands take each plan file
// as itself.
#include "frm_edytor.h"
#include "lista_fake.h"
#include "odczyty.h"
#include "testing/nazwy_wpisow.h"

#include <planfile/plan_build.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>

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

class NazwyPlanow : public GrafikonFixture {
public:
    using GrafikonFixture::edytor;
    using GrafikonFixture::odpowiedzi;
};

// What each name of the table is to the work plan program.
struct Plan {
    bool naLiscie;  // a plan of the list (not hidden, a text code page 1250 holds whole)
    bool usuwany;   // chosen, it opens and Usuń deletes its file (no backslash in it)
};
const std::map<std::string, Plan> kPlany = {
    {"backslashes past a folder beside it", {true, false}},
    {"backslashes up from the folder", {false, false}},  // "..\…": hidden
    {"backslashes to a data file", {false, false}},      // "..\…": hidden
    {"a backslash into a subfolder", {true, false}},
    {"wildcards", {true, true}},
    {"bytes that are no UTF-8", {false, false}},
};

struct ProceduraPlanow {
    const char* opis;
    // Runs with the plan folder holding the entry `nazwa`, which is `plan` to
    // the program; gives the picture expected afterwards.
    std::function<nazwy::Obraz(NazwyPlanow&, const fs::path& korzen, const fs::path& katalog,
                               const std::string& nazwa, const Plan& plan, nazwy::Obraz przed)>
        uruchom;
};

// The plan a name shows as: its file's name without the extension, as a text.
QString planWpisu(const std::string& nazwa) { return QString::fromStdString(nazwa.substr(0, nazwa.size() - 4)); }

TEST_F(NazwyPlanow, EachPlanIsItsOwnFile)
{
    const std::vector<ProceduraPlanow> procedury = {
        {"the plan list",
         [](NazwyPlanow& t, const fs::path&, const fs::path&, const std::string& nazwa, const Plan& p,
            nazwy::Obraz przed) {
             grafikon::WczytajListePlanow();
             // The entry under its own name, unless it is hidden or code page
             // 1250 cannot hold its name (no text holds the bytes, or the
             // text has characters the code page lacks, as the file named
             // with the replacement characters); then "<BRAK>".
             QStringList oczekiwane;
             if (p.naLiscie)
                 oczekiwane << planWpisu(nazwa);
             oczekiwane << "<BRAK>";
             EXPECT_EQ(t.edytor.plany, oczekiwane);
             return przed;
         }},
        {"Usuń of the plan the entry shows as",
         [](NazwyPlanow& t, const fs::path& korzen, const fs::path& f, const std::string& nazwa, const Plan& p,
            nazwy::Obraz przed) {
             grafikon::frmEdytorPlanuPracy okno;
             grafikon::WczytajListePlanow();
             const QString plan = planWpisu(nazwa);
             okno.cboPlany->setCurrentText(plan);
             okno.cboPlany_Click();
             // Usuń is pressed as the user presses it (it is enabled only for
             // a plan that was chosen), and its question answered Yes.
             t.odpowiedzi = {seams::Answer::Yes};
             QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
             t.odpowiedzi.clear();
             // A listed plan whose name holds no backslash opens, and its own
             // file goes; a name the list leaves out is no plan to choose.
             if (p.usuwany)
                 przed.erase(nazwy::klucz(korzen, f / nazwa));
             return przed;
         }},
    };

    // A plan of that name would open and could go.
    planfile::BuildResult plan = planfile::buildSchedulePlan(
        planfile::weekdaySchedulePlan({2001, 3, 1}, {2001, 3, 31}, planfile::DaySchedule::work(8, 0, 16, 0)));
    ASSERT_TRUE(plan.ok()) << plan.message;
    const std::string bajtyPlanu = planfile::encodePlanFile(plan.file);

    for (const ProceduraPlanow& p : procedury) {
        for (const nazwy::Nazwa& n : nazwy::nazwy(2, "PLN")) {
            SCOPED_TRACE(std::string(p.opis) + ", " + n.opis + ": " + nazwy::widoczna(n.nazwa));
            testing_support::TempDataTree drzewo;
            grafikon::resetGlobalne();
            auto& g = grafikon::globalne();
            g.SciezkaDanych = QString::fromStdString(drzewo.path().string());
            g.KatalogTymczasowy = QString::fromStdString((drzewo.path() / "TEMP").string()) + "/";
            g.edytor = &edytor;
            edytor.plany.clear();
            const fs::path f = drzewo.dane() / "PLANY";
            const nazwy::Pulapki pulapki = nazwy::ulozPulapki(drzewo.path(), f, "PLN");
            testing_support::writeFile(f / n.nazwa, bajtyPlanu);

            const nazwy::Obraz przed = nazwy::obraz(drzewo.path());
            nazwy::Otwarcia otwarcia;
            const nazwy::Obraz oczekiwany = p.uruchom(*this, drzewo.path(), f, n.nazwa, kPlany.at(n.opis), przed);
            // An opened plan leaves its lock's record in DANE/LOCK.
            nazwy::Obraz po = nazwy::obraz(drzewo.path());
            std::erase_if(po, [](const auto& wpis) { return wpis.first.rfind("DANE/LOCK/", 0) == 0; });
            EXPECT_EQ(nazwy::roznice(oczekiwany, po), "");
            for (const fs::path& poza : pulapki.poza)
                EXPECT_FALSE(otwarcia.otwarto(poza)) << poza;
            if (g.BlokadaPlanu > 0)
                libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
            g.BlokadaPlanu = 0;
            seams.boxes.clear();
        }
    }
}

// Two plans whose names differ in letter case only are two plans: Usuń of
// either deletes the file that plan opens from, never the other.
TEST_F(NazwyPlanow, UsunOfOneOfTwoPlansSpelledApartDeletesItsOwnFile)
{
    planfile::BuildResult plan = planfile::buildSchedulePlan(
        planfile::weekdaySchedulePlan({2001, 3, 1}, {2001, 3, 31}, planfile::DaySchedule::work(8, 0, 16, 0)));
    ASSERT_TRUE(plan.ok()) << plan.message;
    const std::string bajtyPlanu = planfile::encodePlanFile(plan.file);
    for (const char* wybrany : {"PLAN", "Plan"}) {
        SCOPED_TRACE(wybrany);
        testing_support::TempDataTree drzewo;
        grafikon::resetGlobalne();
        auto& g = grafikon::globalne();
        g.SciezkaDanych = QString::fromStdString(drzewo.path().string());
        g.KatalogTymczasowy = QString::fromStdString((drzewo.path() / "TEMP").string()) + "/";
        const fs::path f = drzewo.dane() / "PLANY";
        testing_support::writeFile(f / "PLAN.PLN", bajtyPlanu);
        testing_support::writeFile(f / "Plan.PLN", bajtyPlanu);

        grafikon::frmEdytorPlanuPracy okno;
        grafikon::WczytajListePlanow();
        QStringList plany;
        for (int i = 0; i < okno.cboPlany->count(); ++i)
            plany << okno.cboPlany->itemText(i);
        EXPECT_EQ(plany, (QStringList{"PLAN", "Plan", "<BRAK>"}));
        okno.cboPlany->setCurrentText(wybrany);
        okno.cboPlany_Click();
        odpowiedzi = {seams::Answer::Yes};
        QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
        odpowiedzi.clear();

        const std::string inny = std::string(wybrany) == "PLAN" ? "Plan.PLN" : "PLAN.PLN";
        EXPECT_FALSE(fs::exists(f / (std::string(wybrany) + ".PLN")));
        EXPECT_TRUE(fs::exists(f / inny));
        if (g.BlokadaPlanu > 0)
            libbind::velbase().ZGRB_DeleteLock(g.BlokadaPlanu);
        g.BlokadaPlanu = 0;
        seams.boxes.clear();
    }
}

} // namespace
} // namespace grafikon_test

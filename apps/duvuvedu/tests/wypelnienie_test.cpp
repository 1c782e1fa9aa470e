/*
 * Tests for loading employee files from DANE/PERSONEL at start. They cover row contents and the
 * per-card global arrays, doubled card numbers, damaged files with their yes/no prompt, a file
 * name that does not fit the surname, an empty folder, a locked file retried through the fixture's
 * clock, and a reload after a file is removed. The Wczytywanie fixture adds no employees, so each
 * test writes exactly the files it needs.
 */
#include "duvuvedu_fixture.h"
#include "platform/file.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;

class Wczytywanie : public DuvuveduFixture {
protected:
    // Reads every visible cell of row r, with both columns and rows counted from 1.
    QStringList wiersz(int16_t r) const
    {
        QStringList out;
        for (int16_t c = 1; c <= okno->liczbaKolumn(); ++c)
            out << okno->ListRead(c, r);
        return out;
    }
    QString katalog() const
    {
        return QString::fromStdString((prog.path() / "DANE" / "PERSONEL").string());
    }
    // Builds the damaged-file prompt, which names the file and the full PERSONEL folder path.
    QString uszkodzony(const QString& name) const
    {
        return "Wykryto nieprawidłowy plik: " + name + " danych w katalogu: " + katalog()
            + "\rNależy uruchomić Edytor Pracowników i poprawić dane pracowników.\rCzy kontynuować ładowanie danych?";
    }
};

const QString kAdministrator = "W celu usunięcia problemu proszę uruchomić program Administrator i wejść w edycję "
                               "pracowników w oknie głównym aplikacji.";

// Rows come in order 004, 007, 015. Names are trimmed in the list, but a group keeps its leading
// space. The per-card arrays are indexed by card minus 1, so card 15 is at 14. Kowalska's other
// card 12 gets "Bez grupy", while an employee written without a group shows an empty one.
// Employees with no plan name share "PLAN1", which with "Hala" makes LiczbaPlanow 2.
TEST_F(Wczytywanie, RowsCarryCardNamesGroupAndTheCurrentCard)
{
    pracownik("KOWALSKA.015", plikPracownika("Kowalska ", " Anna", {{100, 12}, {900, 15}}, " Biuro", "Hala"));
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    pracownik("ZIELI_SK.004", plikPracownika("Zielińska", "Ewa", {{200, 4}, {100, 9}, {200, 3}}, std::nullopt, "Hala"));
    ASSERT_TRUE(uruchom());
    ASSERT_EQ(okno->liczbaWierszy(), 3);
    EXPECT_EQ(wiersz(1), QStringList({"004", "Zielińska", "Ewa", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00",
                                      "00:00", "00:00", ""}));
    EXPECT_EQ(wiersz(2), QStringList({"007", "Nowak", "Jan", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00",
                                      "00:00", "00:00", "Bez grupy"}).mid(0, 11) << "");
    EXPECT_EQ(wiersz(3).mid(0, 3), QStringList({"015", "Kowalska", "Anna"}));
    EXPECT_EQ(wiersz(3).last(), " Biuro");
    EXPECT_EQ(g().PlikiPracownikow[14], "KOWALSKA.015");
    EXPECT_EQ(g().GrupaPracownika[14], " Biuro");
    EXPECT_EQ(g().GrupaPracownika[6], "");
    EXPECT_EQ(g().GrupaPracownika[11], "Bez grupy");
    EXPECT_EQ(g().LiczbaPlanow, 2);
    EXPECT_EQ(g().NazwyPlanow[g().PlanPracownika[14]], "Hala");
    EXPECT_EQ(g().NazwyPlanow[g().PlanPracownika[6]], "PLAN1");
    EXPECT_EQ(g().NumerPracownika, "004");
    EXPECT_EQ(okno->kolor(1, 1), duvuvedu::kSzary);
    EXPECT_EQ(okno->liczbaWierszyTemp(), 3);
    EXPECT_TRUE(seams.boxes.empty());
}

// KOWAL.007 is read first and kept, so NOWAK.007 brings the doubled-card box and ends the program
// with one row loaded. Replies are used in box order: Yes for the NOTATKI.TXT prompt, then Ok for
// the final box.
TEST_F(Wczytywanie, TheSecondFileOfADoubledCardEndsTheProgram)
{
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    pracownik("KOWAL.007", plikPracownika("Kowal", "Jan", {{100, 7}}));
    pracownik("NOTATKI.TXT", "notatki");
    seams.answer(seams::Answer::Yes);  // NOTATKI.TXT is damaged
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(uruchom());
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, uszkodzony("NOTATKI.TXT"));
    EXPECT_EQ(seams.boxes[1].text, "Niektóre numery kart pracowników są zdublowane. \r" + kAdministrator);
    EXPECT_EQ(seams.ends.size(), 1u);
    EXPECT_EQ(okno->liczbaWierszy(), 1);  // KOWAL.007, first in the listing
}

// Each damaged file sits next to the sound ZDROWY.002. A Yes to its prompt skips it and leaves the
// single row 002. After the loop the last damaged file is still there, and a No ends the start
// with one end call.
TEST_F(Wczytywanie, DamagedFilesAreAskedAboutAndSkipped)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string obciety = plikPracownika("Nowakowski", "Jan", {{100, 1}}).substr(0, 10);
    std::string daleko = plikPracownika("Nowak", "Jan", {{100, 3}});
    daleko[0] = static_cast<char>(200);  // the history position past the end
    std::string niepelny = plikPracownika("Nowak", "Jan", {{100, 5}, {200, 5}});
    niepelny.resize(niepelny.size() - 2);  // (10 - 1) / 6 = 1.5 records round to 2
    const Case cases[] = {
        {"AB.5", plikPracownika("Ab", "Jan", {{100, 5}})},
        {"NOWAK.010", plikPracownika("Nowak", "Jan", {{100, 1000}})},
        {"NOWAK.011", plikPracownika("Nowak", "Jan", {{100, 0}})},
        {"NOWAKOWS.001", obciety},
        {"NOWAK.003", daleko},
        {"NOWAK.005", niepelny},
        {"NOWAK.006", plikPracownika("Nowak", "Jan", {})},
    };
    for (const Case& c : cases) {
        duvuvedu::wyczyscGlobalne();
        for (const auto& e : fs::directory_iterator(prog / "DANE" / "PERSONEL"))
            fs::remove(e.path());
        pracownik("ZDROWY.002", plikPracownika("Zdrowy", "Jan", {{100, 2}}));
        pracownik(c.name, c.bytes);
        seams.boxes.clear();
        seams.ends.clear();
        seams.answer(seams::Answer::Yes);
        ASSERT_TRUE(uruchom()) << c.name;
        ASSERT_EQ(seams.boxes.size(), 1u) << c.name;
        EXPECT_EQ(seams.boxes[0].text, uszkodzony(c.name));
        EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        ASSERT_EQ(okno->liczbaWierszy(), 1) << c.name;
        EXPECT_EQ(okno->ListRead(1, 1), "002");
    }
    seams.boxes.clear();
    seams.answer(seams::Answer::No);
    EXPECT_FALSE(uruchom());
    EXPECT_EQ(seams.ends.size(), 1u);
}

// The stem ZIELINSK does not fit the surname Zielińska, while ZIELI_SK.004 elsewhere loads, so
// this name ends the program with one box.
TEST_F(Wczytywanie, AStemThatIsNotTheSurnamesEndsTheProgram)
{
    pracownik("ZIELINSK.004", plikPracownika("Zielińska", "Ewa", {{100, 4}}));
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(uruchom());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Wykryto błędne pliki z danymi pracowników.\r" + kAdministrator);
    EXPECT_EQ(seams.ends.size(), 1u);
}

TEST_F(Wczytywanie, NoEmployeeFileEndsTheProgram)
{
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(uruchom());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Pliki z danymi pracowników nie istnieją.\rUtwórz pracowników i powtórnie uruchom program.");
}

// Six tries mean five waits, and 5000 in total gives 1000 per wait. Start still succeeds, but the
// list is empty, a notice replaces it, and every list button is disabled.
TEST_F(Wczytywanie, ALockedFileIsTriedSixTimesThenTheListIsUnavailable)
{
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
    platform::File lock = platform::File::open((prog.path() / "DANE" / "PERSONEL" / "NOWAK.007").string(),
                                               platform::Access::ReadWrite, platform::Share::None,
                                               platform::Disposition::OpenExisting);
    ASSERT_TRUE(lock.isOpen());
    seams.answer(seams::Answer::Ok);
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(clock.sleeps, 5u);
    EXPECT_EQ(clock.slept, 5000u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Dane pracowników są zablokowane przez inny program.\rPoczekaj chwilę i uruchom program ponownie.");
    EXPECT_FALSE(okno->txtKomunikat->isHidden());
    EXPECT_EQ(okno->txtKomunikat->text(), "Lista pracowników niedostępna");
    EXPECT_EQ(okno->liczbaWierszy(), 0);
    EXPECT_FALSE(okno->cmdGrupy->isEnabled());
    for (QPushButton* b : {okno->cmdDrukuj, okno->cmdWyswietl, okno->cmdAutomatycznie, okno->cmdTyp})
        EXPECT_FALSE(b->isEnabled());
}

// After NOWAK.007 is removed and a layout is picked, the list is reloaded. Card 7's group goes
// back to "Bez grupy", "Hala" leaves TablicaGrup, and the three entries drop to two.
TEST_F(Wczytywanie, AReloadKeepsNoGroupOfARemovedEmployee)
{
    pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}, "Hala"));
    pracownik("ADAM.008", plikPracownika("Adam", "Jan", {{100, 8}}));
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(g().TablicaGrup.size(), 3u);
    fs::remove(prog / "DANE" / "PERSONEL" / "NOWAK.007");
    testing_support::writeFile(prog / "DANE" / "RAPORTY" / "A.lp", std::string(27, '\0'));
    seams.onDialog("cmmPlik", [this](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString((prog.path() / "DANE" / "RAPORTY" / "A.lp").string()));
        return int(QDialog::Accepted);
    });
    okno->cmdTyp_Click();
    EXPECT_EQ(g().GrupaPracownika[6], "Bez grupy");
    EXPECT_EQ(g().TablicaGrup, std::vector<QString>({"", "Bez przydzielonej grupy"}));
    EXPECT_EQ(okno->liczbaWierszy(), 1);
}

} // namespace
} // namespace duvuvedu_test

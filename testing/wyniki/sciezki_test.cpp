// The programs that hand the libraries a path, run as processes with their
// program folder and their data root both named with Polish letters
// ("Program Łódź", "Dane Łódź"), on the fixed data tree: each starts, does
// the work that reaches the libraries with a path or a lock name, and ends
// normally; what it writes is what it writes on a plain path, and its locks
// and exchange files are where they belong, not beside a misspelt name.
#include "drzewo_programow.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using testing_support::kDo;
using testing_support::kOd;

class PolskieSciezki;

struct Przebieg {
    const char* program;
    QStringList kroki;
    // What the run must have left, checked after it ended normally.
    std::function<void(PolskieSciezki&)> sprawdz;
};

void PrintTo(const Przebieg& p, std::ostream* os) { *os << p.program; }

class PolskieSciezki : public testing_support::DrzewoProgramow,
                       public ::testing::WithParamInterface<Przebieg> {
public:
    fs::path dane() const { return korzen / "DANE"; }

    // The holder file of a lock taken in the data tree: it stays after
    // the lock is released, holding the taker's text.
    void wzietaBlokada(const char* obszar, const char* nazwa) const
    {
        const fs::path info = dane() / "LOCK" / obszar / "INFO" / nazwa;
        EXPECT_TRUE(fs::is_regular_file(info)) << info << " was not written";
        EXPECT_FALSE(testing_support::readFile(info).empty()) << info;
        EXPECT_FALSE(fs::exists(dane() / "LOCK" / obszar / nazwa)) << "the lock " << obszar << "/" << nazwa
                                                                    << " was not released";
    }

    // The manual events and deletion marks of a store: its .001 and .002
    // files, by name.
    static std::string reczneIUsuniete(const fs::path& odczyty)
    {
        std::map<std::string, std::string> pliki;
        for (const fs::directory_entry& e : fs::directory_iterator(odczyty)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".001" || ext == ".002")
                pliki[e.path().filename().string()] = testing_support::readFile(e.path());
        }
        std::string wszystko;
        for (const auto& [nazwa, tresc] : pliki)
            wszystko += nazwa + ":" + tresc + "\n";
        return wszystko;
    }

    using DrzewoProgramow::porownaj;
    using DrzewoProgramow::prog;

    fs::path korzen = root / "Dane Łódź";

protected:
    void SetUp() override
    {
        prog = root / "Program Łódź";
        uloz({GetParam().program}, korzen);
    }

    void TearDown() override
    {
        // What the program showed, for a failure after a normal end.
        if (HasFailure())
            std::cerr << "the robot's log:\n"
                      << testing_support::readFile(root / (std::string(GetParam().program) + ".log"));
        // Nothing beside the two folders: no lock or exchange file under a
        // name the libraries made of misread letters, none in the program
        // folder for want of the data folder.
        for (const fs::directory_entry& e : fs::directory_iterator(root.path())) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "Program Łódź" || n == "Dane Łódź" || n == "tmp" || n == "dom" ||
                        n.ends_with(".robot") || n.ends_with(".log"))
                << "unexpected " << e.path();
        }
        EXPECT_FALSE(fs::exists(prog / "LOCK")) << "locks taken in the program folder";
        EXPECT_FALSE(fs::exists(prog / "DANE"));
    }
};

TEST_P(PolskieSciezki, TheProgramWorksThere)
{
    const Przebieg& p = GetParam();
    ASSERT_NO_FATAL_FAILURE(uruchom(p.program, p.kroki));
    p.sprawdz(*this);
}

const Przebieg kPrzebiegi[] = {
    {"admin",
     {"okno OknoGłówne", "klik cmdKoniec", "pole Tak"},
     [](PolskieSciezki& t) { t.wzietaBlokada("EditR", "Readers"); }},
    {"grafikon",
     {"okno frmEdytorPlanuPracy", "wybierz cboPlany PLAN1", "okno frmEdytorPlanuPracy", "klik cmdWyjdz",
      "pole Tak"},
     [](PolskieSciezki& t) { t.wzietaBlokada("PlnEdit", "PLAN1.PLN"); }},
    {"wolnik",
     {"okno frmRoot", "klik cmdWyjdz"},
     [](PolskieSciezki& t) { t.wzietaBlokada("EditFree", "FreeDays"); }},
    // The group report and the personal reports of the automatic printout
    // first, as on the plain path; then one employee's personal report, and
    // the event editor on it, which saves the deletion of his first event.
    {"duvuvedu",
     {"okno frmListaPracownikow", kOd, kDo, "klawisz lstListaPracownikow Ctrl+A", "klik cmdWyswietl",
      "wybierz cboDrukarka Drukuj do pliku ASCII", "klik cmdDrukuj", "plik lista_pracownikow.txt",
      "klik cmdAutomatycznie", "plik lista_obecnosci.txt", "okno frmListaPracownikow",
      "klik lstListaPracownikow 1", "klawisz lstListaPracownikow Return", "okno frmListaObecnosci",
      "klik cmdEdytuj", "okno frmEdycjaZdarzenia", "klik lstEdycjaZdarzen 1", "klik frmEdycjaZdarzenia/cmdUsun",
      "klik frmEdycjaZdarzenia/cmdWyjdz", "okno frmListaObecnosci",
      "klik frmListaObecnosci/cmdWyjdz", "okno frmListaPracownikow", "klik cmdWyjdź", "pole Tak"},
     [](PolskieSciezki& t) {
         t.porownaj(t.korzen / "lista_pracownikow.txt", "duvuvedu_lista_pracownikow.txt");
         t.porownaj(t.korzen / "lista_obecnosci.txt", "duvuvedu_lista_obecnosci.txt");
         t.wzietaBlokada("EnvEdit", "KOWALSKI.001");
         t.wzietaBlokada("EnvEdit", "GlobLock");
         EXPECT_NE(PolskieSciezki::reczneIUsuniete(t.dane() / "ODCZYTY"),
                   PolskieSciezki::reczneIUsuniete(fs::path(WYNIKI_DANE) / "DANE" / "ODCZYTY"))
             << "the deletion was not saved";
     }},
    {"vororiv",
     {"okno frmRoot", kDo, kOd, "klik lstEksport 1", "klik cmdEksportuj", "plik eksport.txt", "klik cmdWyjdz",
      "pole Tak"},
     [](PolskieSciezki& t) { t.porownaj(t.prog / "EKSPORTY.TXT" / "eksport.txt", "eksport.txt"); }},
    {"jz",
     {"okno frmRoot", kDo, kOd, "klik cmdPrzelicz", "wybierz cboDrukarka Drukuj do pliku ASCII", "klik cmdDrukuj",
      "plik", "klik cmdZamknij", "pole Tak"},
     [](PolskieSciezki& t) { t.porownaj(t.korzen / "Raport_obecności.txt", "jz_raport.txt"); }},
};

INSTANTIATE_TEST_SUITE_P(Programy, PolskieSciezki, ::testing::ValuesIn(kPrzebiegi),
                         [](const ::testing::TestParamInfo<Przebieg>& i) { return std::string(i.param.program); });

} // namespace

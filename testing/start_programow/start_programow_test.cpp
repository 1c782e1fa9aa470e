// Every program started as a real process on a temporary program folder, its
// boxes answered from a script and recorded: that it gives the start-up steps
// its own parameters. What the steps do with them (the boxes, the end, the
// folders, the rules of SCIEZKA.INI) is the shell's, tested once with it;
// here each program's row says which libraries it checks and in what order,
// which folders it makes, which rule picks its data root, and its own texts.
#include "admindata/plik_pracownika.h"
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fs = std::filesystem;
using testing_support::SeamRecord;
using testing_support::SeamRun;
using testing_support::writeFile;

namespace {

const QString kBrakDanych = "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.";
const QString kKonfiguracja = "W celu skonfigurowania katalogu, uruchom program Administrator.";

// A box the program shows: its text, its buttons as the log writes them, and
// the answer the script gives.
struct Pole {
    QString tekst;
    const char* przyciski = "OK";
    const char* odpowiedz = "OK";
};

struct Program {
    const char* plik;
    QString tytul;
    // The library files in the order the program looks for them.
    std::vector<std::string> biblioteki;
    // The name a wrong-version box gives a library, where it is not the file's.
    std::map<std::string, QString> nazwyWersji;
    const char* okno;  // the main window
    // SCIEZKA.INI naming a root, then an empty line: true where the root is
    // taken (the last line that names one), false where the program folder is
    // (the last line, even an empty one).
    bool korzenZPliku;
    // What the data folder must hold for the program to start.
    std::function<void(const fs::path& dane)> drzewo;
    std::vector<const char*> folderyProgramu;  // made in the program folder at start
    std::vector<const char*> folderyDanych;    // made in the data folder at start
    std::optional<Pole> bezDanych;             // with no data folder; none: not looked for at start
    QString drugaKopia;                        // a second copy's box; empty: a second copy starts
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.plik; }

// The stand-in of a library of an interface no program takes.
fs::path zlaWersja(const std::string& biblioteka)
{
    static const std::map<std::string, const char*> tagi = {{"libvelbase.so", "base3"},
                                                            {"libvelcomm.so", "comm3"},
                                                            {"libvelrprt.so", "rprt3"},
                                                            {"libvelevedt.so", "evedt3"}};
    return fs::path(FAKE_LIB_ROOT) / tagi.at(biblioteka);
}

class StartProgramu : public testing_support::ProgramProcessTest, public ::testing::WithParamInterface<Program> {
protected:
    StartProgramu()
        : ProgramProcessTest(GetParam().plik, GetParam().biblioteki, GetParam().tytul, ZELVARO_TEST_BIN)
    {
    }

    const Program& p() const { return GetParam(); }
    fs::path korzen() const { return root / "dane"; }

    // The program folder holding only the program, no other data root.
    void wyczysc()
    {
        for (const fs::directory_entry& e : fs::directory_iterator(prog))
            if (e.path().filename() != p().plik)
                fs::remove_all(e.path());
        fs::remove_all(korzen());
    }

    // A data folder the program starts on under `gdzie`.
    void dane(const fs::path& gdzie)
    {
        fs::create_directories(gdzie / "DANE");
        if (p().drzewo)
            p().drzewo(gdzie / "DANE");
    }

    void bezFolderowProgramu()
    {
        for (const char* f : p().folderyProgramu)
            EXPECT_FALSE(fs::exists(prog / f)) << f << " made before the libraries were checked";
    }

    void folderyProgramu()
    {
        for (const char* f : p().folderyProgramu)
            EXPECT_TRUE(fs::is_directory(prog / f)) << f << " not made";
    }

    // The run showed the one box `pole` under the program's title and ended
    // the program with 1.
    void konczySie(const SeamRun& r, const Pole& pole)
    {
        expectOnlyBox(r, pole.tekst, pole.odpowiedz);
        if (!r.boxes().empty()) {
            EXPECT_EQ(r.boxes()[0].fields.value(1), pole.przyciski);
        }
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);
    }

    // The run showed no box and the program's main window.
    void pokazujeOkno(const SeamRun& r)
    {
        for (const SeamRecord& b : r.boxes())
            ADD_FAILURE() << "a box: " << b.fields.join(" | ").toStdString();
        ASSERT_FALSE(r.records.empty());
        EXPECT_EQ(r.records.back().kind, "show");
        EXPECT_EQ(r.records.back().fields.value(0), p().okno);
        EXPECT_TRUE(r.stopped);
    }
};

// Each library it needs is looked for, in its order, before anything else:
// with none, the first is named; with one missing, that one, even where the
// others are of another interface (the files come before the interfaces);
// with one of another interface, that one by its name in the program's box.
TEST_P(StartProgramu, ItsLibrariesInItsOrder)
{
    const std::vector<std::string>& libs = p().biblioteki;
    {
        SCOPED_TRACE("no library");
        wyczysc();
        dane(prog);
        konczySie(run({"OK"}), {"Nie odnaleziono biblioteki " + QString::fromStdString(libs.front()) + "."});
        bezFolderowProgramu();
    }
    for (size_t i = 0; libs.size() > 1 && i < libs.size(); ++i) {
        SCOPED_TRACE("only " + libs[i] + " missing");
        wyczysc();
        dane(prog);
        for (const std::string& lib : libs)
            if (lib != libs[i])
                putLibrary(zlaWersja(lib), lib);
        konczySie(run({"OK"}), {"Nie odnaleziono biblioteki " + QString::fromStdString(libs[i]) + "."});
        bezFolderowProgramu();
    }
    for (const std::string& zla : libs) {
        SCOPED_TRACE(zla + " of another interface");
        wyczysc();
        dane(prog);
        for (const std::string& lib : libs)
            putLibrary(lib == zla ? zlaWersja(lib) : binDir(), lib);
        const auto n = p().nazwyWersji.find(zla);
        konczySie(run({"OK"}), {"Nieprawidłowa wersja biblioteki " +
                                (n != p().nazwyWersji.end() ? n->second : QString::fromStdString(zla))});
        bezFolderowProgramu();
    }
}

// The programs that look for their data folder at start.
class BezDanych : public StartProgramu {};

// With no data folder: the program's own box, its program folders made
// before, no data folder made.
TEST_P(BezDanych, ItsOwnBox)
{
    wyczysc();
    putLibraries();
    konczySie(run({p().bezDanych->odpowiedz}), *p().bezDanych);
    folderyProgramu();
    EXPECT_FALSE(fs::exists(prog / "DANE"));
}

// SCIEZKA.INI names a root, then none: the program starts on the root its
// rule picks, makes its folders there and in the program folder, and leaves
// the other data folder alone.
TEST_P(StartProgramu, OnTheDataRootItsRulePicks)
{
    wyczysc();
    putLibraries();
    writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + korzen().string() + "\r\n[SCIEZKA]=\r\n");
    const fs::path wybrany = p().korzenZPliku ? korzen() : prog;
    const fs::path inny = p().korzenZPliku ? prog : korzen();
    dane(wybrany);
    fs::create_directories(inny / "DANE");
    pokazujeOkno(run({}));
    folderyProgramu();
    for (const char* f : p().folderyDanych) {
        EXPECT_TRUE(fs::is_directory(wybrany / "DANE" / f)) << f << " not made in " << wybrany;
        EXPECT_FALSE(fs::exists(inny / "DANE" / f)) << f << " made in " << inny;
    }
}

// The programs that run one copy per user.
class DrugaKopia : public StartProgramu {};

// A second copy for the same user says so under the program's title and ends.
TEST_P(DrugaKopia, SaysSoAndEnds)
{
    wyczysc();
    putLibraries();
    dane(prog);
    QProcess pierwsza;
    start(pierwsza, {}, root / "script1");
    const SeamRun a = collect(pierwsza, false);
    ASSERT_FALSE(a.records.empty());
    EXPECT_EQ(a.records.back().kind, "show");

    konczySie(run({"OK"}), {p().drugaKopia});

    EXPECT_EQ(pierwsza.state(), QProcess::Running);
    pierwsza.terminate();
    pierwsza.waitForFinished(30000);
}

void katalogi(const fs::path& dane, std::initializer_list<const char*> nazwy)
{
    for (const char* n : nazwy)
        fs::create_directories(dane / n);
}

const Program kProgramy[] = {
    {"admin", "Administrator", {"libvelbase.so", "libvelcomm.so"}, {}, "OknoGłówne", false, nullptr, {"TEMP"},
     {"CZYTNIKI", "PERSONEL", "GRP", "MISC", "PLANY", "RAPORTY", "ODCZYTY", "LOCK"},
     Pole{"Nie odnaleziono katalogu z danymi. Należy sprawdzić czy ścieżka dostępu do bazy danych jest "
          "poprawna lub utworzyć nową.\rCzy chcesz utworzyć nową bazę?",
          "TakNie", "Nie"},
     "Program Administrator jest już uruchomiony."},
    {"grafikon", "Edytor planu pracy", {"libvelbase.so"}, {}, "frmEdytorPlanuPracy", true,
     [](const fs::path& d) { katalogi(d, {"PLANY", "PERSONEL"}); }, {"TEMP"}, {}, std::nullopt,
     "Program Edytor planu pracy jest już uruchomiony."},
    {"wolnik", "Edytor dni wolnych", {"libvelbase.so"}, {}, "frmRoot", true,
     [](const fs::path& d) { katalogi(d, {"PLANY"}); }, {}, {"LOCK"}, Pole{kBrakDanych}, ""},
    {"wzornik", "Edytor raportów", {"libvelbase.so"}, {}, "frmEdytorRaportu", true, nullptr, {}, {}, std::nullopt,
     "Program Edytor raportów jest już uruchomiony."},
    // The reporting program looks for its files in one order and checks
    // their interfaces in another, names the event library otherwise, and
    // starts only with a reader of attendance and an employee.
    {"duvuvedu", "Duvuvedu", {"libvelrprt.so", "libvelbase.so", "libvelevedt.so"},
     {{"libvelevedt.so", "libveltevedt.so"}}, "frmListaPracownikow", false,
     [](const fs::path& d) {
         katalogi(d, {"PLANY", "CZYTNIKI/czytnik.002"});
         writeFile(d / "CZYTNIKI" / "czytnik.002" / "RCP.FLG", "");
         admindata::EmployeeFile f;
         f.surname = "Nowak";
         f.firstName = "Jan";
         f.plan = "****";
         f.history = {{100, 7}};
         writeFile(d / "PERSONEL" / "NOWAK.007", admindata::zapiszPlikPracownika(f));
     },
     {"Temp"}, {}, Pole{"Nie odnazliono katalogu z danymi pracowników.\r" + kKonfiguracja}, ""},
    {"vororiv", "Vororiv", {"libvelbase.so", "libvelevedt.so"}, {}, "frmRoot", true, nullptr,
     {"TEMP", "EKSPORTY.TXT"}, {"EKSPORTY"}, Pole{kBrakDanych}, ""},
    {"jz", "Raderuri zuzuvuz", {"libvelbase.so", "libvelevedt.so"}, {}, "frmRoot", true, nullptr,
     {"TEMP", "RAPORTY.TXT"}, {"ODCZYTY"}, Pole{kBrakDanych}, "Program JZ jest już uruchomiony."},
};

std::vector<Program> ktore(const std::function<bool(const Program&)>& warunek)
{
    std::vector<Program> wybrane;
    for (const Program& p : kProgramy)
        if (warunek(p))
            wybrane.push_back(p);
    return wybrane;
}

std::string nazwa(const ::testing::TestParamInfo<Program>& i) { return i.param.plik; }

INSTANTIATE_TEST_SUITE_P(Programy, StartProgramu, ::testing::ValuesIn(kProgramy), nazwa);
INSTANTIATE_TEST_SUITE_P(Programy, BezDanych,
                         ::testing::ValuesIn(ktore([](const Program& p) { return p.bezDanych.has_value(); })), nazwa);
INSTANTIATE_TEST_SUITE_P(Programy, DrugaKopia,
                         ::testing::ValuesIn(ktore([](const Program& p) { return !p.drugaKopia.isEmpty(); })), nazwa);

} // namespace

// Start-up of the reporting program as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "admindata/plik_pracownika.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

using Result = testing_support::SeamRun;

// Runs the built program as a separate process with its three shared libraries on a temporary
// program folder.
class DuvuveduProcess : public testing_support::ProgramProcessTest {
protected:
    DuvuveduProcess()
        : ProgramProcessTest("duvuvedu", {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"}, "Duvuvedu",
                             ZELVARO_TEST_BIN)
    {
    }
    // SetUp builds the smallest tree a start accepts: one reader folder with its RCP.FLG, an empty
    // plan folder and one employee file. Each case below breaks one piece of it.
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        // A skipped test still reaches SetUp, so the tree is not built.
        if (IsSkipped())
            return;
        fs::create_directories(prog / "DANE" / "CZYTNIKI" / "czytnik.002");
        testing_support::writeFile(prog / "DANE" / "CZYTNIKI" / "czytnik.002" / "RCP.FLG", "");
        fs::create_directories(prog / "DANE" / "PLANY");
        admindata::EmployeeFile f;
        f.surname = "Nowak";
        f.firstName = "Jan";
        f.plan = "****";
        f.history = {{100, 7}};
        testing_support::writeFile(prog / "DANE" / "PERSONEL" / "NOWAK.007", admindata::zapiszPlikPracownika(f));
    }
};

TEST_F(DuvuveduProcess, StartUpFailuresEndWithTheirMessage)
{
    // The libraries are placed beside the program before any run.
    putLibraries();
    const QString admin = "W celu skonfigurowania katalogu, uruchom program Administrator.";
    // A case holds one break, the only box it must cause and the step that restores the tree.
    struct Case {
        std::function<void()> prepare;
        QString message;
        std::function<void()> undo;
    };
    // The first case points SCIEZKA.INI at a missing folder; the others rename a reader, plan,
    // reader or personnel folder away.
    const Case cases[] = {
        {[this] { testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "brak").string() + "\r\n"); },
         "Nieprawidłowa ścieżka dostępu do danych", [this] { fs::remove(prog / "SCIEZKA.INI"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "czytnik.002", prog / "DANE" / "CZYTNIKI" / "x"); },
         "Nie odnaleziono czytników RCP. Należy skonfigurować czytniki uruchamiając aplikację Administrator",
         [this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "x", prog / "DANE" / "CZYTNIKI" / "czytnik.002"); }},
        {[this] { fs::rename(prog / "DANE" / "PLANY", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu z planami pracy.", [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PLANY"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu czytników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "CZYTNIKI"); }},
        {[this] { fs::rename(prog / "DANE" / "PERSONEL", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu danych pracowników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PERSONEL"); }},
    };
    for (const Case& c : cases) {
        c.prepare();
        // The one scripted answer, OK, closes the single expected box.
        Result r = run({"OK"});
        expectOnlyBox(r, c.message);
        // Every failed start ends with code 1 and never writes the settings file.
        EXPECT_TRUE(r.ended(1));
        EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
        // Restoring after each case means the next case sees only its own fault.
        c.undo();
    }
}

} // namespace

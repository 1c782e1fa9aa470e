// Start-up of the export program as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

using Result = testing_support::SeamRun;

// Each test starts vororiv in the prog folder; the two library names, the title Vororiv and the
// binary folder go to the shared process test base.
class EksportProcess : public testing_support::ProgramProcessTest {
protected:
    EksportProcess() : ProgramProcessTest("vororiv", {"libvelbase.so", "libvelevedt.so"}, "Vororiv", ZELVARO_TEST_BIN) {}
};

TEST_F(EksportProcess, EachLibraryMissingOrOfAWrongInterfaceEnds)
{
    struct Case {
        const char* name;
        std::vector<std::pair<fs::path, const char*>> libs;
        QString box;
    } cases[] = {
        {"no base library", {{binDir(), "libvelevedt.so"}}, "Nie odnaleziono biblioteki libvelbase.so."},
        {"no event library", {{binDir(), "libvelbase.so"}}, "Nie odnaleziono biblioteki libvelevedt.so."},
        {"wrong base interface", {{WRONG_VELBASE_DIR, "libvelbase.so"}, {binDir(), "libvelevedt.so"}},
         "Nieprawidłowa wersja biblioteki libvelbase.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both libraries are removed before each case, so only those the case puts back are
        // present.
        for (const char* lib : {"libvelbase.so", "libvelevedt.so"})
            fs::remove(prog / lib);
        for (const auto& [dir, lib] : c.libs)
            putLibrary(dir, lib);
        fs::create_directories(prog / "DANE");
        // A single OK answers the one expected box; the run ends with code 1 before the program
        // makes TEMP.
        Result r = run({"OK"});
        expectOnlyBox(r, c.box);
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(fs::exists(prog / "TEMP"));
    }
}

TEST_F(EksportProcess, NoDataDirectoryEnds)
{
    putLibraries();
    // With the libraries in place but no DANE folder, the run ends with code 1 after TEMP and
    // EKSPORTY.TXT have already been made as folders.
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_TRUE(fs::is_directory(prog / "EKSPORTY.TXT"));
}

TEST_F(EksportProcess, TheLastNonEmptyDataRootWinsAndItsFoldersAreMade)
{
    putLibraries();
    fs::create_directories(root / "dane" / "DANE");
    fs::create_directories(prog / "DANE");
    // The second [SCIEZKA] line is empty, so the earlier non-empty root is used.
    testing_support::writeFile(prog / "SCIEZKA.INI",
                               "[SCIEZKA]=" + (root / "dane").string() + "\r\n[SCIEZKA]=\r\n");
    // No answers are scripted; start-up shows no box, and its last record names frmRoot.
    Result r = run({});
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().fields.value(0), "frmRoot");
    // EKSPORTY is made under the chosen data root, not under the program's own DANE.
    EXPECT_TRUE(fs::is_directory(root / "dane" / "DANE" / "EKSPORTY"));
    EXPECT_FALSE(fs::exists(prog / "DANE" / "EKSPORTY"));
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_TRUE(fs::is_directory(prog / "EKSPORTY.TXT"));
}

} // namespace

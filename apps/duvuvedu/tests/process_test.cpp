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

fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

using Result = testing_support::SeamRun;

class DuvuveduProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"})
            if (!fs::exists(binDir() / lib))
                GTEST_SKIP() << lib << " is not built";
        fs::create_directories(prog);
        fs::create_directories(tmp);
        fs::copy_file(binDir() / "duvuvedu", prog / "duvuvedu");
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
    void putLibrary(const fs::path& from, const char* name) { fs::create_symlink(from / name, prog / name); }
    void putLibraries()
    {
        for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"})
            putLibrary(binDir(), lib);
    }

    void start(QProcess& p, const QStringList& answers, const fs::path& script)
    {
        ASSERT_TRUE(testing_support::startWithSeams(p, prog / "duvuvedu", root.path(), tmp, script, answers));
    }

    // Reads the records until the program ends, or until its main window
    // shows (then it is ended when `stopWhenShown`, else left running).
    Result collect(QProcess& p, bool stopWhenShown = true) { return testing_support::collectSeams(p, stopWhenShown); }

    Result run(const QStringList& answers)
    {
        QProcess p;
        start(p, answers, root / "script");
        return collect(p);
    }

    static void expectOnlyBox(const Result& r, const QString& text, const char* answer = "OK")
    {
        const auto boxes = r.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, "box");
        EXPECT_EQ(boxes[0].fields.value(0), "krytyczny");
        EXPECT_EQ(boxes[0].fields.value(2), "Duvuvedu");
        EXPECT_EQ(boxes[0].fields.value(3), text);
        EXPECT_EQ(boxes[0].fields.value(4), answer);
    }

    TempDir root;
    fs::path prog = root / "prog";
    fs::path tmp = root / "tmp";
};

TEST_F(DuvuveduProcess, AMissingFileIsReportedBeforeAWrongVersion)
{
    putLibrary(fs::path(FAKE_LIB_ROOT) / "base3", "libvelbase.so");
    putLibrary(binDir(), "libvelevedt.so");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnaleziono biblioteki libvelrprt.so.");
    EXPECT_TRUE(r.ended(1));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(DuvuveduProcess, AWrongEventLibrary)
{
    putLibrary(binDir(), "libvelbase.so");
    putLibrary(binDir(), "libvelrprt.so");
    putLibrary(fs::path(FAKE_LIB_ROOT) / "evedt3", "libvelevedt.so");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nieprawidłowa wersja biblioteki libveltevedt.so");
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(DuvuveduProcess, StartUpFailuresEndWithTheirMessage)
{
    putLibraries();
    const QString admin = "W celu skonfigurowania katalogu, uruchom program Administrator.";
    struct Case {
        std::function<void()> prepare;
        QString message;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {[this] { testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "brak").string() + "\r\n"); },
         "Nieprawidłowa ścieżka dostępu do danych", [this] { fs::remove(prog / "SCIEZKA.INI"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "czytnik.002", prog / "DANE" / "CZYTNIKI" / "x"); },
         "Nie odnaleziono czytników RCP. Należy skonfigurować czytniki uruchamiając aplikację Administrator",
         [this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "x", prog / "DANE" / "CZYTNIKI" / "czytnik.002"); }},
        {[this] { fs::rename(prog / "DANE" / "PLANY", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu z planami pracy.", [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PLANY"); }},
        {[this] { fs::rename(prog / "DANE", prog / "X"); },
         "Nie odnazliono katalogu z danymi pracowników.\r" + admin, [this] { fs::rename(prog / "X", prog / "DANE"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu czytników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "CZYTNIKI"); }},
        {[this] { fs::rename(prog / "DANE" / "PERSONEL", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu danych pracowników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PERSONEL"); }},
    };
    for (const Case& c : cases) {
        c.prepare();
        Result r = run({"OK"});
        expectOnlyBox(r, c.message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
        c.undo();
    }
}

TEST_F(DuvuveduProcess, AGoodStartCreatesTheTemporaryFolderSilently)
{
    putLibraries();
    Result r = run({});
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().kind, "show");
    EXPECT_EQ(r.records.back().fields.value(0), "frmListaPracownikow");
    EXPECT_TRUE(fs::is_directory(prog / "Temp"));
}

} // namespace

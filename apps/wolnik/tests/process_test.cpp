// Start-up of the days-off editor as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

using Result = testing_support::SeamRun;

class WolnikProcess : public testing_support::ProgramProcessTest {
protected:
    WolnikProcess() : ProgramProcessTest("wolnik", {"libvelbase.so"}, "Edytor dni wolnych", ZELVARO_TEST_BIN) {}
};

TEST_F(WolnikProcess, StartUpChecksEndTheProgram)
{
    struct Case {
        const char* name;
        const char* velbaseDir;  // null: no library
        bool dane;
        bool plany;
        const char* message;
    };
    const Case cases[] = {
        {"no library", nullptr, true, true, "Nie odnaleziono biblioteki libvelbase.so."},
        {"interface 3", WRONG_VELBASE_DIR, true, true, "Nieprawidłowa wersja biblioteki libvelbase.so"},
        {"no DANE", ZELVARO_TEST_BIN, false, false,
         "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych."},
        {"no PLANY", ZELVARO_TEST_BIN, true, false,
         "Nie odnaleziono kalalogu planów pracy. Sprawdź ścieżkę dostępu do danych."},
    };
    for (const Case& c : cases) {
        fs::remove_all(prog / "DANE");
        fs::remove(prog / "libvelbase.so");
        if (c.velbaseDir)
            putLibrary(c.velbaseDir == std::string(ZELVARO_TEST_BIN) ? binDir() : fs::path(c.velbaseDir),
                       "libvelbase.so");
        if (c.dane)
            fs::create_directories(prog / "DANE");
        if (c.plany)
            fs::create_directories(prog / "DANE" / "PLANY");
        Result r = run({"OK"});
        SCOPED_TRACE(c.name);
        expectOnlyBox(r, c.message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);
    }
}

TEST_F(WolnikProcess, ADataFolderThatIsAFileGivesItsMessage)
{
    putLibrary(binDir(), "libvelbase.so");
    testing_support::writeFile(prog / "DANE", "");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(WolnikProcess, ALockHeldByAnotherProgramEndsTheStart)
{
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE" / "PLANY");
    QProcess holder;
    holder.start(LOCK_HOLDER, {QString::fromStdString(binDir().string()),
                               QString::fromStdString((prog / "DANE").string()), "operator z PC01",
                               "EditFree", "FreeDays"});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "zajeta");

    Result r = run({"OK"});
    expectOnlyBox(r, "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: operator z PC01."
                     "\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.");
    EXPECT_TRUE(r.ended(1));
    EXPECT_EQ(r.exitCode, 1);

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
}

TEST_F(WolnikProcess, AFreshTreeShowsTheMainWindow)
{
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE" / "PLANY");
    Result r = run({});
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().kind, "show");
    EXPECT_EQ(r.records.back().fields.value(0), "frmRoot");
}

} // namespace

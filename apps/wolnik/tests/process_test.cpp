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

// The program's own check of its data folder, after the shared steps: a
// data folder that is a file is none, and the plans' folder must be there.
TEST_F(WolnikProcess, ItsDataFolderChecksEndTheProgram)
{
    putLibrary(binDir(), "libvelbase.so");
    struct Case {
        const char* name;
        bool daneIsAFile;  // else a DANE folder without PLANY
        const char* message;
    };
    const Case cases[] = {
        {"DANE is a file", true, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych."},
        {"no PLANY", false, "Nie odnaleziono kalalogu planów pracy. Sprawdź ścieżkę dostępu do danych."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(prog / "DANE");
        if (c.daneIsAFile)
            testing_support::writeFile(prog / "DANE", "");
        else
            fs::create_directories(prog / "DANE");
        Result r = run({"OK"});
        expectOnlyBox(r, c.message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);
    }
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

} // namespace

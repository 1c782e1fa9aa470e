// Start-up of the administrator program as real processes on a temporary
// program folder: boxes are answered from a script and recorded.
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

using Record = testing_support::SeamRecord;
using Result = testing_support::SeamRun;

// Fixture that starts the administrator as its own process, built on ProgramProcessTest with the
// name "admin", the two libraries it loads, the title "Administrator" and the test binary folder;
// each test puts the libraries in place with putLibraries before run.
class AdminProcess : public testing_support::ProgramProcessTest {
protected:
    AdminProcess() : ProgramProcessTest("admin", {"libvelbase.so", "libvelcomm.so"}, "Administrator", ZELVARO_TEST_BIN) {}
};

// The two sentences are joined by a lone "\r", and expectOnlyBox compares this text exactly, so
// that separator must stay as it is.
const char* const kNewDatabaseQuestion =
    "Nie odnaleziono katalogu z danymi. Należy sprawdzić czy ścieżka dostępu do bazy danych jest "
    "poprawna lub utworzyć nową.\rCzy chcesz utworzyć nową bazę?";

TEST_F(AdminProcess, NoDataDirectoryAndYesCreatesANewDatabase)
{
    putLibraries();
    // The INI points the data path at root/dane, written with a trailing backslash and CRLF; dane
    // exists but holds no DANE, so the program asks whether to create a new database.
    testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "dane").string() + "\\\r\n");
    fs::create_directories(root / "dane");
    // The one scripted answer "Tak" answers the question; a box with no answer left would fail the
    // run, as the last test shows.
    Result r = run({"Tak"});
    expectOnlyBox(r, kNewDatabaseQuestion, "Tak");
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    std::set<std::string> made;
    for (auto& e : fs::directory_iterator(root / "dane" / "DANE"))
        made.insert(e.path().filename().string());
    // The standard subdirectories, and LOCK of the start lock.
    EXPECT_EQ(made, (std::set<std::string>{"CZYTNIKI", "PERSONEL", "GRP", "MISC", "PLANY", "RAPORTY",
                                            "ODCZYTY", "LOCK"}));
    EXPECT_FALSE(fs::exists(prog / "DANE"));
}

TEST_F(AdminProcess, DataLockedByAnotherProgramEndsTheStart)
{
    putLibraries();
    fs::create_directories(prog / "DANE");
    // A named owner is shown in the refusal; an empty owner gives the shorter message.
    const std::pair<QString, QString> cases[] = {
        {"operator z PC01",
         "Uruchomienie aplikacji niemożliwe.Dostęp do danych zablokowany przez: operator z PC01."},
        {"", "Blokada danych niemożliwa."},
    };
    for (const auto& [owner, message] : cases) {
        QProcess holder;
        // The helper gets the binary folder, the data folder and the owner, and prints "zajeta"
        // once it holds the lock; waiting for that line keeps the run from starting before the
        // lock is taken.
        holder.start(ADMIN_LOCK_HOLDER, {QString::fromStdString(binDir().string()),
                                         QString::fromStdString((prog / "DANE").string()), owner});
        ASSERT_TRUE(holder.waitForReadyRead(30000));
        ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "zajeta");

        Result r = run({"OK"});
        expectOnlyBox(r, message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);

        // Closing the holder's input and waiting for it to end releases the lock before the next
        // case starts.
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(30000));
    }
}

TEST_F(AdminProcess, AnUnscriptedBoxFailsTheRun)
{
    putLibraries();
    // No answers are scripted, so the first box is recorded with the kind "unscripted" and the
    // program ends with code 97.
    Result r = run({});
    const auto boxes = r.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "unscripted");
    EXPECT_EQ(r.exitCode, 97);
}

} // namespace

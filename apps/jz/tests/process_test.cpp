// Start-up of the access-control program as real processes on a temporary program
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

class JzProcess : public testing_support::ProgramProcessTest {
protected:
    // The program name, the two library names that putLibraries places, the box title every box
    // must carry, and the folder holding the built binary.
    JzProcess() : ProgramProcessTest("jz", {"libvelbase.so", "libvelevedt.so"}, "Raderuri zuzuvuz", ZELVARO_TEST_BIN) {}
};

TEST_F(JzProcess, AMissingEventLibraryEnds)
{
    // Only the first library is placed, so the start-up names the second one in its box.
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnaleziono biblioteki libvelevedt.so.");
    EXPECT_EQ(r.exitCode, 1);
    // The library check comes before any folder is made.
    EXPECT_FALSE(fs::exists(prog / "TEMP"));
}

TEST_F(JzProcess, NoDataDirectoryEnds)
{
    // Every library is in place but DANE is not.
    putLibraries();
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    EXPECT_EQ(r.exitCode, 1);
    // TEMP and a folder named RAPORTY.TXT are made before the data folder is checked, so they
    // exist even though the run ends.
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_TRUE(fs::is_directory(prog / "RAPORTY.TXT"));
}

TEST_F(JzProcess, TheLastNonEmptyDataRootWinsAndItsFoldersAreMade)
{
    putLibraries();
    fs::create_directories(root / "a" / "DANE");
    fs::create_directories(prog / "DANE");
    // Of the two SCIEZKA lines the empty one is passed over, so the folder "a" is the root used.
    testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "a").string() + "\r\n[SCIEZKA]=\r\n");
    // No answers are scripted; any box would fail the run's expectations.
    Result r = run({});
    // The program was still running when the harness stopped it; the last record names the main
    // window.
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().fields.value(0), "frmRoot");
    EXPECT_TRUE(fs::is_directory(root / "a" / "DANE" / "ODCZYTY"));
    // ODCZYTY is made only under the root that was chosen.
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ODCZYTY"));
    EXPECT_TRUE(fs::is_directory(prog / "RAPORTY.TXT"));
}

TEST_F(JzProcess, ASecondInstanceEnds)
{
    putLibraries();
    fs::create_directories(prog / "DANE");
    // The first instance holds the lock file of the shared temporary folder.
    QProcess pierwszy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The first instance gets the offscreen platform and the same temporary and runtime folders as
    // the run below, so both see one lock.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
    // With "-" the seam records go to standard output, which is read below.
    env.insert("ZELVARO_SEAM_LOG", "-");
    pierwszy.setProcessEnvironment(env);
    pierwszy.start(QString::fromStdString((prog / "jz").string()), {});
    ASSERT_TRUE(pierwszy.waitForStarted(30000));
    QByteArray wyjscie;
    // Reading goes on until a "show" record says the window is up, or a read waits 60 s with
    // nothing.
    while (!wyjscie.contains("show\t") && pierwszy.waitForReadyRead(60000))
        wyjscie += pierwszy.readAllStandardOutput();
    ASSERT_TRUE(wyjscie.contains("show\t"));

    Result r = run({"OK"});
    expectOnlyBox(r, "Program JZ jest już uruchomiony.");
    EXPECT_EQ(r.exitCode, 1);
    // The refused second start leaves the first one running, and it is then stopped by hand.
    EXPECT_EQ(pierwszy.state(), QProcess::Running);
    pierwszy.terminate();
    pierwszy.waitForFinished(30000);
}

} // namespace

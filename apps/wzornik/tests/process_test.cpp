// Start-up of the layout editor as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

using Record = testing_support::SeamRecord;

class WzornikProcess : public testing_support::ProgramProcessTest {
protected:
    WzornikProcess() : ProgramProcessTest("wzornik", {"libvelbase.so"}, "Edytor raportów", ZELVARO_TEST_BIN) {}
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(prog / "DANE");
        putLibraries();
    }

    // The records up to the end of the program or the showing of its window
    // (a shown window is left running).
    std::vector<Record> collect(QProcess& p) { return ProgramProcessTest::collect(p, false).records; }
};

TEST_F(WzornikProcess, ASecondInstanceOfTheSameUserIsRefused)
{
    QProcess first;
    start(first, {}, root / "script1");
    const std::vector<Record> a = collect(first);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().kind, "show");
    EXPECT_EQ(a.back().fields.value(0), "frmEdytorRaportu");

    QProcess second;
    start(second, {"OK"}, root / "script2");
    const std::vector<Record> b = collect(second);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].kind, "box");
    EXPECT_EQ(b[0].fields, (QStringList{"krytyczny", "OK", "Edytor raportów",
                                        "Program Edytor raportów jest już uruchomiony.", "OK"}));
    EXPECT_EQ(b[1].kind, "end");
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);

    first.terminate();
    first.waitForFinished(30000);
}

} // namespace

// Start-up of the work plan editor as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <dniwolne/dniwolne.h>

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::SeamRecord;
using testing_support::SeamRun;
using testing_support::TempDir;

namespace {

class GrafikonProcess : public testing_support::ProgramProcessTest {
protected:
    GrafikonProcess() : ProgramProcessTest("grafikon", {"libvelbase.so"}, "Edytor planu pracy", ZELVARO_TEST_BIN) {}
    void SetUp() override
    {
        ProgramProcessTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(prog / "DANE" / "PLANY");
        fs::create_directories(prog / "DANE" / "PERSONEL");
        putLibraries();
    }
};

// The program reads the days-off file first, then the employee folder: a
// damaged days-off record is reported, then the missing folder ends it.
TEST_F(GrafikonProcess, ReadsTheDaysOffThenTheEmployees)
{
    fs::remove(prog / "DANE" / "PERSONEL");
    testing_support::writeFile(prog / "DANE" / "PLANY" / "WOLNE.DAT",
                               dniwolne::Koduj(dniwolne::Zbuduj(-1440, "zly", false)));
    const SeamRun r = run({"OK", "OK"});
    const std::vector<SeamRecord> boxes = r.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].fields.value(3), "Błędny plik. Odczyt danych dni wolnych anulowany.");
    EXPECT_EQ(boxes[1].fields.value(3), "Nie odnazliono katalogu z danymi pracowników.\r"
                                        "W celu skonfigurowania na nowo katalogu, uruchom program Administrator.");
    EXPECT_TRUE(r.ended(1));
}

} // namespace

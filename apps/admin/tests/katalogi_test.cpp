/*
 * These tests cover SprawdzKatalogiDanych with the data path pointed at an empty temporary root.
 * The fixture's seams script the answers to message boxes, record every box shown, and record each
 * request to end the program. The cases cover a missing DANE folder answered Yes or No, an
 * existing folder missing one subfolder, a root that does not exist, and a TEMP folder under prog
 * that cannot be made.
 */
#include "admin_fixture.h"
#include "sprawdz_katalogi.h"

#include <set>

using namespace admin;
using admin_test::AdminFixture;
namespace fs = std::filesystem;

namespace {

// The two sentences and the question are split by a bare \r. The text is compared exactly.
const char* const kQuestion =
    "Nie odnaleziono katalogu z danymi. Należy sprawdzić czy ścieżka dostępu do bazy danych jest "
    "poprawna lub utworzyć nową.\rCzy chcesz utworzyć nową bazę?";

// Only top-level names are collected, into a set, so the listing order does not matter.
std::set<std::string> entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class DataFolders : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // Each test starts with a root that holds no data folder.
        globalne().SciezkaDanych = QString::fromStdString(root.path().string());
    }
    testing_support::TempDir root;
};

TEST_F(DataFolders, NewDatabaseOnYes)
{
    seams.answer(seams::Answer::Yes);
    EXPECT_TRUE(SprawdzKatalogiDanych());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, kQuestion);
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_EQ(entries(root / "DANE"), (std::set<std::string>{"CZYTNIKI", "PERSONEL", "GRP", "MISC",
                                                              "PLANY", "RAPORTY", "ODCZYTY"}));
    // On success the current directory is the data folder. The expected path is canonical, so the
    // comparison holds even if the temporary path has links.
    EXPECT_EQ(fs::current_path(), fs::canonical(root / "DANE"));
    EXPECT_TRUE(seams.ends.empty());
}

TEST_F(DataFolders, NoEndsTheProgramAfterTempWasMade)
{
    seams.answer(seams::Answer::No);
    // Two answers are queued in order: Yes for the question and Ok for the failure box that
    // follows it.
    EXPECT_FALSE(SprawdzKatalogiDanych());
    EXPECT_EQ(seams.ends.size(), 1u);
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_FALSE(fs::exists(root / "DANE"));
}

TEST_F(DataFolders, MissingSubfolderIsAddedAndNothingElseTouched)
{
    // The existing folder and subfolders use other letter cases. They are found and kept as named,
    // only PLANY is added, and no second DANE appears beside them.
    for (const char* sub : {"CZYTNIKI", "personel", "GRP", "MISC", "RAPORTY", "ODCZYTY"})
        fs::create_directories(root / "Dane" / sub);
    testing_support::writeFile(root / "Dane" / "MISC" / "OBECNOSC.CCH", "x");
    fs::create_directories(prog / "TEMP");
    testing_support::writeFile(prog / "TEMP" / "keep", "k");
    EXPECT_TRUE(SprawdzKatalogiDanych());
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(entries(root / "Dane"), (std::set<std::string>{"CZYTNIKI", "personel", "GRP", "MISC",
                                                              "PLANY", "RAPORTY", "ODCZYTY"}));
    EXPECT_EQ(testing_support::readFile(root / "Dane" / "MISC" / "OBECNOSC.CCH"), "x");
    EXPECT_EQ(testing_support::readFile(prog / "TEMP" / "keep"), "k");
    EXPECT_FALSE(fs::exists(root / "DANE"));
}

TEST_F(DataFolders, RootThatDoesNotExistIsReportedNotReplaced)
{
    globalne().SciezkaDanych = QString::fromStdString((root / "brak").string());
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(SprawdzKatalogiDanych());
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text,
              "Nie odnaleziono pliku \rPróba utworzenia katalogów bazy nie powiodła się.");
    EXPECT_EQ(seams.ends.size(), 1u);
    // Nothing is created under prog in place of the missing root.
    EXPECT_FALSE(fs::exists(prog / "DANE"));
}

TEST_F(DataFolders, TempThatCannotBeMadeEndsTheProgram)
{
    // A plain file named TEMP stands where the folder must go.
    testing_support::writeFile(prog / "TEMP", "a file in the way");
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(SprawdzKatalogiDanych());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nieudana próba utworzenia katalogu plików tymczasowych");
    EXPECT_EQ(seams.ends.size(), 1u);
}

} // namespace

/*
 * Tests the folder check against real temporary folders, with scripted seams that record message
 * boxes and program ends instead of showing or performing them. The fixture makes a program folder
 * holding DANE, points both the program folder and the data root at it, and records each file
 * error the reporter gets. The tests check which folders are made, which folder is current, and
 * which boxes and ends follow each failure.
 */
#include "katalogi/katalogi.h"

#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const QString kFolderFailed = "Nieudana próba utworzenia katalogu eksportów.";
const QString kNoData = "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.";

class Katalogi : public ::testing::Test {
protected:
    // The current folder is saved here and restored in the destructor, because the check under
    // test changes it.
    Katalogi() : cwd_(fs::current_path())
    {
        fs::create_directories(prog.path() / "DANE");
        k.tytul = "Vororiv";
        k.katalogProgramu = QString::fromStdString(prog.path().string());
        k.sciezkaDanych = k.katalogProgramu;
        k.folderProgramu = "EKSPORTY.TXT";
        k.folderDanych = "EKSPORTY";
        // The reporter records the number, expects to be asked to show it, and returns true, so a
        // failure to make TEMP ends the check.
        k.raportujBlad = [this](int n, const std::string&, const std::string&, bool show) {
            bledy.push_back(n);
            EXPECT_TRUE(show);
            return true;
        };
    }
    ~Katalogi() override { fs::current_path(cwd_); }

    std::vector<std::string> entries(const fs::path& dir) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Names are sorted by byte order so the result does not depend on directory order;
        // upper-case names come first, as Eksporty.txt before dane.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir prog;
    seams::ScriptedSeams seams;
    katalogi::KatalogiProgramu k;
    std::vector<int> bledy;

private:
    fs::path cwd_;
};

TEST_F(Katalogi, MissingFoldersAreMadeUpperCaseAndTheDataDirectoryIsCurrent)
{
    EXPECT_TRUE(katalogi::SprawdzKatalogiDanych(k));
    EXPECT_EQ(entries(prog.path()), (std::vector<std::string>{"DANE", "EKSPORTY.TXT", "TEMP"}));
    EXPECT_EQ(entries(prog.path() / "DANE"), (std::vector<std::string>{"EKSPORTY"}));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), prog.path() / "DANE"));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.ends.empty());
}

TEST_F(Katalogi, CaseVariantsAreTheFoldersThemselves)
{
    // Existing folders in other letter cases are used as they are, and no upper-case twin is made
    // beside them.
    fs::rename(prog.path() / "DANE", prog.path() / "dane");
    for (const char* d : {"temp", "Eksporty.txt", "dane/eksporty"})
        fs::create_directories(prog.path() / d);
    EXPECT_TRUE(katalogi::SprawdzKatalogiDanych(k));
    EXPECT_EQ(entries(prog.path()), (std::vector<std::string>{"Eksporty.txt", "dane", "temp"}));
    EXPECT_EQ(entries(prog.path() / "dane"), (std::vector<std::string>{"eksporty"}));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), prog.path() / "dane"));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Katalogi, FailuresAndWhatEachEnds)
{
    // A file put where a folder belongs makes the folder fail. Only a failure of the program
    // folder's own folder goes on after its box, so that case alone returns true.
    struct Case {
        const char* name;
        const char* file;       // a file where a folder should be
        bool removeData;
        bool result;
        QString box;            // empty: no box of its own
        bool fileError;
    } cases[] = {
        {"temp blocked", "TEMP", false, false, "", true},
        {"output folder blocked", "EKSPORTY.TXT", false, true, kFolderFailed, false},
        {"no data directory", nullptr, true, false, kNoData, false},
        {"data directory is a file", "DANE", true, false, kNoData, false},
        {"data folder blocked", "DANE/Eksporty", false, false, kFolderFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir other;
        fs::create_directories(other.path() / "DANE");
        if (c.removeData)
            fs::remove_all(other.path() / "DANE");
        if (c.file)
            writeFile(other.path() / c.file, "x");
        // Both paths point at a fresh folder, so no case sees the folders an earlier one made.
        k.katalogProgramu = k.sciezkaDanych = QString::fromStdString(other.path().string());
        seams.boxes.clear();
        seams.ends.clear();
        bledy.clear();
        // An OK answer is queued only when a box is expected.
        if (!c.box.isEmpty())
            seams.answer(seams::Answer::Ok);

        EXPECT_EQ(katalogi::SprawdzKatalogiDanych(k), c.result);
        // Every false result comes with exactly one program end.
        EXPECT_EQ(seams.ends.size(), c.result ? 0u : 1u);
        EXPECT_EQ(bledy.size(), c.fileError ? 1u : 0u);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty());
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].text, c.box);
            EXPECT_EQ(seams.boxes[0].title, "Vororiv");
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        }
        // The check left the case folder current, so the fixture folder is made current before
        // that folder is removed at the end of the iteration.
        fs::current_path(prog.path());
    }
}

} // namespace

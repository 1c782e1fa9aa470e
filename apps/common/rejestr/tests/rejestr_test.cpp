/*
 * Each test and each written content gets a fresh temporary folder as the system-scope INI path of
 * QSettings. The tests then check that CzytajPakiet gives empty text for a missing file, key or
 * blank value, keeps quoted spaces and commas, stops at a zero character and cuts long values to
 * 252.
 */
#include "rejestr/rejestr.h"

#include "testing/temp_tree.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Qt caches settings files by name, size and time: every content gets a
// folder of its own.
class Package : public ::testing::Test {
protected:
    void SetUp() override { point(); }
    void point()
    {
        // Every folder stays in dirs until the fixture ends; setPath sends later system-scope INI
        // lookups to the newest one.
        dirs.emplace_back(std::make_unique<testing_support::TempDir>());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString(dirs.back()->path().string()));
    }
    void write(const std::string& content)
    {
        // A new folder for every write, so no cached earlier content is read.
        point();
        testing_support::writeFile(dirs.back()->path() / "Morvela" / "Morvela RCP.ini", content);
    }
    std::vector<std::unique_ptr<testing_support::TempDir>> dirs;
};

TEST_F(Package, MissingFileKeyOrBlankValueGiveEmptyText)
{
    // Before any write, SetUp's folder holds no file at all.
    EXPECT_EQ(rejestr::CzytajPakiet(), "");
    write("[General]\nInny=x\n");
    EXPECT_EQ(rejestr::CzytajPakiet(), "");
    write("[General]\nPakiet=\"   \"\n");
    EXPECT_EQ(rejestr::CzytajPakiet(), "");
}

TEST_F(Package, ValueComesBackAsWritten)
{
    const std::pair<std::string, QString> cases[] = {
        {"Pakiet=Zelvaro Standard", "Zelvaro Standard"},
        {"Pakiet=\" Pakiet z odst\xc4\x99pami \"", QString::fromUtf8(" Pakiet z odstępami ")},
        {"Pakiet=Wersja A, B", "Wersja A, B"},
        {"Pakiet=\"przed\\0po\"", "przed"},
    };
    for (const auto& [line, expected] : cases) {
        write("[General]\n" + line + "\n");
        EXPECT_EQ(rejestr::CzytajPakiet(), expected) << line;
    }
}

TEST_F(Package, LongValueIsCutToTheBuffer)
{
    write("[General]\nPakiet=" + std::string(300, 'x') + "\n");
    EXPECT_EQ(rejestr::CzytajPakiet().size(), 252);
}

} // namespace

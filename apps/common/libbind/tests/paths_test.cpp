// The binder's calls that take a path or a name: the program's text reaches
// each library as that library reads it, and a text the library cannot be
// handed whole is refused rather than handed over as another name.
#include "libbind/libbind.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

class Sciezki : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::zaladowane(
            binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm, libbind::Lib::Velevedt}));
        poprzedni_ = fs::current_path();
    }
    void TearDown() override { fs::current_path(poprzedni_); }

    testing_support::TempDir root;

private:
    fs::path poprzedni_;
};

TEST_F(Sciezki, AFolderIsEnteredByTheNameTheProgramGives)
{
    // "????" stands where the code page would put a name it cannot hold.
    for (const char* n : {"Dane Łódź", "????", "?", "a"})
        fs::create_directories(root / n);
    const fs::path start = root / "a";
    struct Przypadek {
        std::string sciezka;
        int32_t wynik;
        fs::path katalog;
    };
    const Przypadek przypadki[] = {
        {(root / "Dane Łódź").string(), 0, root / "Dane Łódź"},
        {(root / "Київ").string(), ENOENT, start},                          // no such letters in 1250
        {(root / "a").string() + std::string(1, '\0') + "b", ENOENT, start},  // cut short at the zero byte
        {(root / "\xC5").string(), ENOENT, start},                          // no UTF-8
    };
    for (const Przypadek& p : przypadki) {
        fs::current_path(start);
        EXPECT_EQ(libbind::SetDir(p.sciezka), p.wynik) << p.sciezka;
        EXPECT_EQ(fs::current_path(), p.katalog) << p.sciezka;
    }
}

TEST_F(Sciezki, ALockNamedWithPolishLettersAndItsHolder)
{
    fs::create_directories(root / "DANE");
    ASSERT_EQ(libbind::SetDir((root / "DANE").string()), 0);
    const ZgrLockHandle h = libbind::CreateLock("PlnEdit", "Łąka.PLN", "Żaneta z PC-Łódź");
    ASSERT_NE(h, -1);
    EXPECT_TRUE(fs::exists(root / "DANE" / "LOCK" / "PlnEdit" / "Łąka.PLN"));
    // The holder file keeps the text in code page 1250.
    EXPECT_EQ(readFile(root / "DANE" / "LOCK" / "PlnEdit" / "INFO" / "Łąka.PLN"),
              "\xAF" "aneta z PC-\xA3\xF3" "d\x9F");

    std::string poprzedni = "x";
    EXPECT_EQ(libbind::CreateLock("PlnEdit", "Łąka.PLN", "inny z PC02", &poprzedni), -1);
    EXPECT_EQ(poprzedni, "Żaneta z PC-Łódź" + std::string(libbind::kHolderRoom - 16, ' '));

    libbind::velbase().ZGRB_DeleteLock(h);
    EXPECT_FALSE(fs::exists(root / "DANE" / "LOCK" / "PlnEdit" / "Łąka.PLN"));
}

TEST_F(Sciezki, ALockNameTheLibraryCannotBeGivenIsRefused)
{
    fs::create_directories(root / "DANE");
    ASSERT_EQ(libbind::SetDir((root / "DANE").string()), 0);
    const ZgrLockHandle inny = libbind::CreateLock("PlnEdit", "????.PLN", "inny z PC02");
    ASSERT_NE(inny, -1);
    for (const std::string& nazwa : {std::string("Київ.PLN"), std::string("A\0B", 3)}) {
        std::string poprzedni = "bez zmian";
        EXPECT_EQ(libbind::CreateLock("PlnEdit", nazwa, "kasa z PC1", &poprzedni), -1);
        EXPECT_EQ(poprzedni, "bez zmian");
    }
    EXPECT_EQ(libbind::CreateLock("Київ", "Readers", "kasa z PC1"), -1);
    EXPECT_FALSE(fs::exists(root / "DANE" / "LOCK" / "????"));
    // The other holder's text is not overwritten.
    EXPECT_EQ(readFile(root / "DANE" / "LOCK" / "PlnEdit" / "INFO" / "????.PLN"), "inny z PC02");
    libbind::velbase().ZGRB_DeleteLock(inny);
}

TEST_F(Sciezki, TheEventAndCommunicationLibrariesFindFilesUnderPolishNames)
{
    const fs::path dane = root / "Dane Łódź" / "DANE";
    const fs::path temp = root / "Program Łódź" / "TEMP";
    for (const char* n : {"ODCZYTY", "MISC"})
        fs::create_directories(dane / n);
    fs::create_directories(temp);
    ASSERT_EQ(libbind::SetDir(dane.string()), 0);

    std::array<uint8_t, 1000> karty{};
    karty.fill(1);
    std::array<uint8_t, 251> czytniki{};
    czytniki.fill(1);
    EXPECT_EQ(libbind::ExportEvents((temp / "1234").string(), 0, 0x3FFFFFF, karty.data(), czytniki.data(), nullptr),
              0);
    EXPECT_TRUE(fs::exists(temp / "1234"));
    EXPECT_EQ(libbind::GetEvents((temp / "5678").string(), 0, 1440, 7, czytniki.data(), nullptr), 0);
    EXPECT_TRUE(fs::exists(temp / "5678.EVL"));
    writeFile(temp / "5678.ADD", "");
    EXPECT_EQ(libbind::AddEvents((temp / "5678").string(), 0, 1440, 7), 0);
    writeFile(temp / "5678.DEL", "");
    EXPECT_EQ(libbind::DelEvents((temp / "5678").string(), 0, 1440, 7), 0);
    // An empty readout file holds no events (12); a file not found would be 1.
    writeFile(temp / "101010.DAT", "");
    EXPECT_EQ(libbind::ConvertData((temp / "101010.DAT").string(), nullptr), 12);

    // A name the libraries cannot be given is a file not found, even where
    // the code page's "????" of it is there and would be read.
    writeFile(temp / "????.DAT", "");
    // A plan of one day from minute 1440: entry at 28, two empty sections,
    // a day section of 12 bytes.
    const char jedenDzien[] = {28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, char(0xA0), 5, 0, 0};
    writeFile(temp / "????.PLN", std::string(jedenDzien, sizeof jedenDzien));
    int32_t a = 0, b = 0;
    ASSERT_EQ(libbind::GetPlanRange((temp / "????.PLN").string(), &a, &b), 0);
    ASSERT_EQ(libbind::ConvertData((temp / "????.DAT").string(), nullptr), 12);
    EXPECT_EQ(libbind::ExportEvents((temp / "Київ").string(), 0, 1, karty.data(), czytniki.data(), nullptr), 1);
    EXPECT_EQ(libbind::ConvertData((temp / "Київ.DAT").string(), nullptr), 1);
    EXPECT_EQ(libbind::GetPlanRange((temp / "Київ.PLN").string(), &a, &b), 1);
}

} // namespace

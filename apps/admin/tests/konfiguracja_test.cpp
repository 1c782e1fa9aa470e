/*
 * Tests how CzytajKonfiguracje loads ADMIN.INI and SCIEZKA.INI from the temporary program folder
 * into globalne(), and how ZapiszKonfiguracje writes the settings back. The fixture's `read`
 * writes the given ADMIN.INI text and returns the global settings after loading them. The cases
 * cover defaults, the accepted range of each key, the last occurrence winning, the exact bytes
 * written, a file name in another case, two saves running at once and the messages for a locked
 * file or a full disk. Messages arrive as seams boxes, and each one is answered in advance with
 * `seams.answer`.
 */
#include "admin_fixture.h"
#include "konfiguracja.h"

#include "platform/file.h"
#include "testing/zapis_w_toku.h"

#include <cerrno>

using namespace admin;
using admin_test::AdminFixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The exact bytes a save of the default settings produces: CRLF line ends, with the non-ASCII
// header bytes compared as they are.
const std::string kDefaultFile =
    "#PLIK KONFIGURACYJNY PROGRAMU - RCP KONFIGURACJA\r\n"
    "#PROSZ\xCA NIE MODYFIKOWA\xC6\r\n"
    "\r\n"
    "#NUMER PORTU KOMUNIKACJI\r\n"
    "[COM]=1\r\n"
    "\r\n"
    "#NUMER SYSTEMU\r\n"
    "[NRSYSTEMU]=1\r\n"
    "\r\n"
    "#WZORZEC CZASU\r\n"
    "[WZORZEC]=Brak\r\n"
    "\r\n"
    "#EMULACJA CZYTNIKA WEWN\xCATRZNEGO\r\n"
    "[EMULACJA]=Brak\r\n"
    "[WEWNETRZNY]=1\r\n";

class Configuration : public AdminFixture {
protected:
    void TearDown() override
    {
        // The write hook is cleared here as well, so a test that fails before clearing it itself
        // cannot make every later write fail.
        platform::setWriteHook(nullptr);
        AdminFixture::TearDown();
    }
    // Returns a reference to the global settings, so a reference from an earlier call changes with
    // every later read.
    const AdminSettings& read(const std::string& adminIni)
    {
        writeFile(prog / "ADMIN.INI", adminIni);
        CzytajKonfiguracje();
        return globalne().ustawienia;
    }
};

TEST_F(Configuration, MissingFilesLeaveDefaultsAndCreateNothing)
{
    // The port is changed first, so a reading of "1" proves that a missing file restores the
    // defaults rather than leaving the old values.
    globalne().ustawienia.port = "5";
    CzytajKonfiguracje();
    const AdminSettings& s = globalne().ustawienia;
    EXPECT_EQ(s.port, "1");
    EXPECT_EQ(s.nrSystemu, "1");
    EXPECT_EQ(s.trybWewnetrznego, "Brak");
    EXPECT_EQ(s.numerEmulowanego, "1");
    EXPECT_EQ(s.wzorzec, "Brak");
    EXPECT_EQ(globalne().SciezkaDanych, "");
    EXPECT_FALSE(std::filesystem::exists(prog / "ADMIN.INI"));
    EXPECT_EQ(read("").port, "1");  // an empty file: defaults too
}

TEST_F(Configuration, EveryKeyByItsRule)
{
    // `field` is a pointer to a member, so a single table covers all five settings.
    struct Case {
        const char* line;
        QString AdminSettings::*field;
        const char* expected;
    };
    // Worked rules: COM accepts 7, 10 and 03 as written, while 0, 11, empty, text and 0.4 all give
    // "10". A ':' after the key is accepted, and "2.5" is kept as text. NRSYSTEMU keeps 1000 to
    // 9999, and anything else gives "1". WEWNETRZNY drops spaces and leading zeros, gives 250 for
    // "2500" and "1" for 0, letters or 251. WZORZEC is trimmed and cut at the comma. An empty
    // WZORZEC gives "brak", but an empty EMULACJA gives "Brak".
    const Case cases[] = {
        {"[COM]=7", &AdminSettings::port, "7"},
        {"[COM]=03", &AdminSettings::port, "03"},
        {"[COM]=10", &AdminSettings::port, "10"},
        {"[COM]=0", &AdminSettings::port, "10"},
        {"[COM]=11", &AdminSettings::port, "10"},
        {"[COM]=", &AdminSettings::port, "10"},
        {"[COM]=abc", &AdminSettings::port, "10"},
        {"[COM]:4", &AdminSettings::port, "4"},
        {"[COM]=2.5", &AdminSettings::port, "2.5"},
        {"[COM]=0.4", &AdminSettings::port, "10"},
        {"[NRSYSTEMU]=9999", &AdminSettings::nrSystemu, "9999"},
        {"[NRSYSTEMU]=1000", &AdminSettings::nrSystemu, "1000"},
        {"[NRSYSTEMU]=0", &AdminSettings::nrSystemu, "1"},
        {"[NRSYSTEMU]=10000", &AdminSettings::nrSystemu, "1"},
        {"[NRSYSTEMU]=99999999", &AdminSettings::nrSystemu, "1"},
        {"[EMULACJA]=Emulacja", &AdminSettings::trybWewnetrznego, "Emulacja"},
        {"[EMULACJA]=brak", &AdminSettings::trybWewnetrznego, "brak"},
        {"[EMULACJA]=", &AdminSettings::trybWewnetrznego, "Brak"},
        {"[WEWNETRZNY]=2500", &AdminSettings::numerEmulowanego, "250"},
        {"[WEWNETRZNY]= 17", &AdminSettings::numerEmulowanego, "17"},
        {"[WEWNETRZNY]=007", &AdminSettings::numerEmulowanego, "7"},
        {"[WEWNETRZNY]=0", &AdminSettings::numerEmulowanego, "1"},
        {"[WEWNETRZNY]=A", &AdminSettings::numerEmulowanego, "1"},
        {"[WEWNETRZNY]=251", &AdminSettings::numerEmulowanego, "1"},
        {"[WZORZEC]=Obecny", &AdminSettings::wzorzec, "Obecny"},
        {"[WZORZEC]=", &AdminSettings::wzorzec, "brak"},
        {"[WZORZEC]=  Obecny  , x", &AdminSettings::wzorzec, "Obecny"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(std::string("#x\r\n") + c.line + "\r\n").*c.field, c.expected) << c.line;
}

TEST_F(Configuration, LastOccurrenceWinsAndLowerCaseKeysAreIgnored)
{
    // The lower-case "[com]=5" leaves the port alone, and the second "[COM]" replaces the first
    // value of 2.
    const AdminSettings& s = read("[COM]=2\r\n[com]=5\r\n[NRSYSTEMU]=12\r\n[COM]=3\r\n");
    EXPECT_EQ(s.port, "3");
    EXPECT_EQ(s.nrSystemu, "12");
}

TEST_F(Configuration, WrittenWholeByteForByteAndReadBack)
{
    const std::filesystem::path before = std::filesystem::current_path();
    ZapiszKonfiguracje();
    EXPECT_EQ(readFile(prog / "ADMIN.INI"), kDefaultFile);
    // A save must leave the working directory where it was.
    EXPECT_EQ(std::filesystem::current_path(), before);

    AdminSettings& s = globalne().ustawienia;
    // The aggregate order is port, system number, internal-reader mode, emulated number and time
    // pattern, as the checks below read them back.
    s = {"03", "9999", "Emulacja", "250", "Obecny"};
    ZapiszKonfiguracje();
    const std::string written = readFile(prog / "ADMIN.INI");
    EXPECT_NE(written.find("[COM]=03\r\n"), std::string::npos);
    // Clearing the settings means every value checked next can only have come from the file.
    s = {};
    CzytajKonfiguracje();
    EXPECT_EQ(s.port, "03");
    EXPECT_EQ(s.nrSystemu, "9999");
    EXPECT_EQ(s.trybWewnetrznego, "Emulacja");
    EXPECT_EQ(s.numerEmulowanego, "250");
    EXPECT_EQ(s.wzorzec, "Obecny");
    // Read and written again: the same bytes.
    ZapiszKonfiguracje();
    EXPECT_EQ(readFile(prog / "ADMIN.INI"), written);
}

TEST_F(Configuration, ExistingCaseVariantIsRewritten)
{
    // Only a file named in other letter case exists; a save must rewrite that file and must not
    // add an ADMIN.INI beside it.
    writeFile(prog / "Admin.ini", "[COM]=4\r\n");
    CzytajKonfiguracje();
    EXPECT_EQ(globalne().ustawienia.port, "4");
    ZapiszKonfiguracje();
    EXPECT_FALSE(std::filesystem::exists(prog / "ADMIN.INI"));
    EXPECT_NE(readFile(prog / "Admin.ini").find("[COM]=4\r\n"), std::string::npos);
}

TEST_F(Configuration, ASaveBegunWithNoFileIsNotUndoneByALaterOne)
{
    // Another Admin began while there was no file and stopped with its
    // temporary written; this one saves twice, the second time holding the
    // file its first save made.
    globalne().ustawienia.port = "7";
    // `inny` runs a save that is held with its temporary file written, as the test's own comment
    // describes. Its lambda reports whether that save showed no box.
    testing_support::ZapisWToku inny([&] {
        ZapiszKonfiguracje();
        return seams.boxes.empty();
    });
    ASSERT_FALSE(inny.tymczasowy().empty());
    for (const char* port : {"2", "3"}) {
        globalne().ustawienia.port = port;
        ZapiszKonfiguracje();
    }
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_NE(readFile(prog / "ADMIN.INI").find("[COM]=3\r\n"), std::string::npos);
    // Finishing the held save afterwards puts its port 7 in place, and no temporary file of either
    // save remains.
    EXPECT_TRUE(inny.dokoncz());
    EXPECT_NE(readFile(prog / "ADMIN.INI").find("[COM]=7\r\n"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(prog.path()))
        EXPECT_FALSE(platform::isRewriteTempName(e.path().filename().string())) << e.path();
}

TEST_F(Configuration, FileHeldByAnotherProgramIsReported)
{
    writeFile(prog / "ADMIN.INI", "[COM]=4\r\n");
    // The file is opened with no sharing, so the read that follows is refused.
    platform::File holder =
        platform::File::open((prog / "ADMIN.INI").string(), platform::Access::ReadWrite,
                             platform::Share::None, platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    seams.answer(seams::Answer::Ok);
    CzytajKonfiguracje();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Odmowa dostępu. Plik jest zablokowany przez inny program.\r");
    // After the refusal the port keeps its default of "1", not the 4 that is in the file.
    EXPECT_EQ(globalne().ustawienia.port, "1");
}

TEST_F(Configuration, FailedWriteKeepsTheOldFileAndSaysSo)
{
    writeFile(prog / "ADMIN.INI", kDefaultFile);
    globalne().ustawienia.port = "6";
    // Every write fails as if the disk were full, so the save must stop without touching the
    // existing file.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    ZapiszKonfiguracje();
    platform::setWriteHook(nullptr);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dysk jest pełny \rUtworzenie pliku Admin.ini, niemożliwe.");
    EXPECT_EQ(readFile(prog / "ADMIN.INI"), kDefaultFile);
}

TEST_F(Configuration, DataRootFromSciezkaIni)
{
    // Rules traced by the cases: CRLF and LF both work, and the value is trimmed. A trailing slash
    // or backslash is dropped, backslashes become slashes, and the value is cut at the comma.
    // Quotes are kept, the last key wins and a lower-case key is ignored. The byte-encoded path
    // and a BOM give the same result as plain UTF-8. A space before '=' leaves "= " in the value.
    const std::pair<std::string, QString> cases[] = {
        {"[SCIEZKA]=/srv/rcp\r\n", "/srv/rcp"},
        {"[SCIEZKA]=/srv/rcp\n", "/srv/rcp"},
        {"#root\r\n[SCIEZKA]=  /srv/rcp\\  \r\n", "/srv/rcp"},
        {"[SCIEZKA]=/srv/rcp/\r\n", "/srv/rcp"},
        {"[SCIEZKA]=/srv/a,b\r\n", "/srv/a"},
        {"[SCIEZKA]=dane\\firma\\\r\n", "dane/firma"},
        {"[SCIEZKA]=\"/q\"\r\n", "\"/q\""},
        {"[SCIEZKA]=/a\r\n[SCIEZKA]=/b\r\n", "/b"},
        {"[sciezka]=/a\r\n", ""},
        {"[SCIEZKA]=/dane/\xB3\xF3" "d\x9F\r\n", QString::fromUtf8("/dane/łódź")},
        {"[SCIEZKA]=/dane/łódź\n", QString::fromUtf8("/dane/łódź")},
        {"\xEF\xBB\xBF[SCIEZKA]=/dane/łódź\n", QString::fromUtf8("/dane/łódź")},
        {"\xEF\xBB\xBF[SCIEZKA]=/srv/rcp\r\n", "/srv/rcp"},
        {"[SCIEZKA] = /srv/rcp\n", "= /srv/rcp"},
    };
    for (const auto& [content, root] : cases) {
        // Each case overwrites SCIEZKA.INI before reading, so a value from an earlier case cannot
        // survive.
        writeFile(prog / "SCIEZKA.INI", content);
        CzytajKonfiguracje();
        EXPECT_EQ(globalne().SciezkaDanych, root) << content;
    }
}

} // namespace

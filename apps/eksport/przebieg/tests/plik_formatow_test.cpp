// FORMAT.DAT written from the table: bytes, deletion and the old file kept
// through every failure.
#include "przebieg/plik_formatow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "platform/clock.h"
#include "testing/temp_tree.h"
#include "testing/zapis_w_toku.h"

namespace {

namespace fs = std::filesystem;
using namespace przebieg;
using exportfile::ExportFormat;
using testing_support::readFile;
using testing_support::writeFile;

// Builds a record with a nonzero zeroFill, an entry code with a leading blank, and other texts
// left as ExportFormat starts them; only the name and definition vary between tests.
ExportFormat format(const std::string& nazwa, const std::string& definicja)
{
    ExportFormat f;
    f.name = nazwa;
    f.definition = definicja;
    f.zeroFill = -1;
    f.entryCode = " 1";
    f.exitCode = "2";
    f.rcpReaderText = "RCP";
    return f;
}

// Installs a fake clock for each test, so retry waits are counted rather than slept. Teardown
// restores the previous clock and clears any write hook. pompy counts the calls of the pump passed
// to every save.
class PlikFormatow : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    platform::FakeClock zegar;
    platform::Clock* poprzedni = nullptr;
    int pompy = 0;

    PlikFormatow() { poprzedni = platform::setClock(&zegar); }
    ~PlikFormatow() override
    {
        platform::setClock(poprzedni);
        platform::setWriteHook({});
    }
    std::string sciezka() const { return (dir / "FORMAT.DAT").string(); }
    WynikZapisuFormatow zapisz(const std::vector<ExportFormat>& t)
    {
        return zapiszPlikFormatow(sciezka(), t, [this] { ++pompy; });
    }
};

// The record named "Usuniety" is expected to be dropped as deleted, so the file holds two records
// of kFormatSize in table order. Decoding gives the stored fixed-width name, three letters and 27
// blanks, and saving the decoded table again gives the same bytes. With no lock to wait on, the
// pump is never called.
TEST_F(PlikFormatow, TheLiveRecordsInTableOrderAndTheirBytesReadBack)
{
    const std::vector<ExportFormat> tabela = {format("ABC", "KKK$;$RRRR"), format("Usuniety", "xkoniecx   "),
                                              format("\xA3\xF3" "d\xBC", "NNNN")};
    EXPECT_EQ(zapisz(tabela).wynik, ZapisFormatow::Zapisano);  // no file before: no box, just the file
    const std::string bajty = readFile(sciezka());
    ASSERT_EQ(bajty.size(), 2u * exportfile::kFormatSize);
    EXPECT_EQ(bajty.substr(0, exportfile::kFormatSize), exportfile::encodeFormat(tabela[0]));
    EXPECT_EQ(bajty.substr(exportfile::kFormatSize), exportfile::encodeFormat(tabela[2]));
    // The name of three letters and 27 blanks comes back as those 30 bytes.
    const auto wczytane = exportfile::decodeFormats(bajty);
    ASSERT_EQ(wczytane.size(), 2u);
    EXPECT_EQ(wczytane[0].name, "ABC" + std::string(27, ' '));
    EXPECT_EQ(zapisz(wczytane).wynik, ZapisFormatow::Zapisano);
    EXPECT_EQ(readFile(sciezka()), bajty);
    EXPECT_EQ(pompy, 0);
}

// A table whose only record is deleted removes the existing file, and an empty table with no file
// present still reports Usunieto.
TEST_F(PlikFormatow, NoLiveFormatRemovesTheFile)
{
    writeFile(dir / "FORMAT.DAT", exportfile::encodeFormat(format("A", "K")));
    EXPECT_EQ(zapisz({format("A", "XKONIECX")}).wynik, ZapisFormatow::Usunieto);
    EXPECT_FALSE(fs::exists(sciezka()));
    // And with no file there, nothing to report.
    EXPECT_EQ(zapisz({}).wynik, ZapisFormatow::Usunieto);
    EXPECT_FALSE(fs::exists(sciezka()));
}

// The file is held open with no sharing for the whole test. Both a table with a live record and an
// empty one report Zablokowany, since the lock is tried before the empty case. Each save makes six
// tries with five waits of 1000 on the fake clock and one pump call per wait, and the file's bytes
// stay as they were. The counters are reset for each table.
TEST_F(PlikFormatow, AFileHeldElsewhereIsTriedSixTimesAndStaysAsItWas)
{
    const std::string stare = exportfile::encodeFormat(format("A", "K"));
    writeFile(dir / "FORMAT.DAT", stare);
    platform::File trzymany = platform::File::open(sciezka(), platform::Access::Read, platform::Share::None,
                                                   platform::Disposition::OpenExisting);
    ASSERT_TRUE(trzymany.isOpen());
    for (const auto& tabela : {std::vector<ExportFormat>{format("B", "N")}, std::vector<ExportFormat>{}}) {
        zegar.sleeps = 0;
        pompy = 0;
        const auto w = zapisz(tabela);
        EXPECT_EQ(w.wynik, ZapisFormatow::Zablokowany);
        EXPECT_EQ(zegar.sleeps, 5u);
        EXPECT_EQ(zegar.slept, zegar.sleeps * 1000);
        EXPECT_EQ(pompy, 5);
        EXPECT_EQ(readFile(sciezka()), stare);
        zegar.slept = 0;
    }
}

// The hook writes a third of each buffer and then fails with ENOSPC, which must come back as
// DiskFull. The old file keeps its bytes, and the folder holds only that file, so no partial
// temporary is left behind.
TEST_F(PlikFormatow, AFailedWriteKeepsTheOldFileByteForByte)
{
    const std::string stare = exportfile::encodeFormat(format("A", "K"));
    writeFile(dir / "FORMAT.DAT", stare);
    platform::setWriteHook([](int fd, const void* buf, size_t n) -> ssize_t {
        (void)::write(fd, buf, n / 3);
        errno = ENOSPC;
        return -1;
    });
    const auto w = zapisz({format("B", "N"), format("C", "M")});
    EXPECT_EQ(w.wynik, ZapisFormatow::BladPliku);
    EXPECT_EQ(w.blad, platform::FileError::DiskFull);
    EXPECT_EQ(readFile(sciezka()), stare);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The folder ends with only the file, so the other program's temporary is not left behind once it
// finishes.
TEST_F(PlikFormatow, ASaveBegunWithNoFileIsNotUndoneByALaterOne)
{
    // Another program began while there was no file and stopped with its
    // temporary written; this one saves twice, the second time holding the
    // file its first save made.
    const std::vector<ExportFormat> jego = {format("Inny", "KKK")};
    testing_support::ZapisWToku inny([&] { return zapisz(jego).wynik == ZapisFormatow::Zapisano; });
    ASSERT_FALSE(inny.tymczasowy().empty());
    EXPECT_EQ(zapisz({format("A", "K")}).wynik, ZapisFormatow::Zapisano);
    EXPECT_EQ(zapisz({format("B", "N")}).wynik, ZapisFormatow::Zapisano);
    EXPECT_EQ(readFile(sciezka()), exportfile::encodeFormat(format("B", "N")));
    EXPECT_TRUE(inny.dokoncz());
    EXPECT_EQ(readFile(sciezka()), exportfile::encodeFormat(jego[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace

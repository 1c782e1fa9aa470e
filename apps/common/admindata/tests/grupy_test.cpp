/*
 * Tests the group catalogue DANE/GRP/GRP.DAT, a four-byte header followed by 20-byte records of
 * coded names padded with spaces. WczytajGrupy reads the catalogue and Zapisz writes it. The cases
 * cover coding and trimming, header and length checks, empty and missing files, and the letter
 * case of an existing file. They also cover a lock held by another program, a failed write and a
 * save left half done by another program. plikGrup builds the bytes a table should produce, so it
 * can be compared with the file.
 */
#include "admindata/grupy.h"
#include "pomoc.h"
#include "testing/zapis_w_toku.h"
#include "textcode/textcode.h"

using namespace admindata;
using namespace admindata_test;

namespace {

// The bytes every valid file starts with; a catalogue with no names is only this.
std::string naglowek() { return std::string("\x14\x00\x00\x00", 4); }

class Grupy : public DaneTest {
protected:
    fs::path plik(const std::string& name = "GRP.DAT") const { return dane("GRP") / name; }
    std::vector<QString> tabela;
};

TEST_F(Grupy, NamesAreCodedAndFilledWithPlainSpaces)
{
    // Entry 0 is a placeholder and writes nothing, while empty and all-space names are dropped.
    // Each record is 20 bytes, so "Biuro" takes 5 plus 15 spaces, and 25 x's are cut to 20.
    tabela = {"", "Biuro", "Dział A", "", " Hala ", "   ", QString(25, 'x')};
    ASSERT_TRUE(Zapisz(k, tabela));
    const std::string expected =
        naglowek() + "\xDA\xF1\xED\xEA\xF7" + std::string(15, ' ') +        // Biuro
        "\xDC\xE2\xF1\xF9\x2B \xD9" + std::string(13, ' ') +                // Dział A: the inner space stays
        " \xD0\xF9\xF4\xF9 " + std::string(14, ' ') +                       // outer spaces written as spaces
        std::string(20, static_cast<char>('x' ^ 0x98));                     // cut to 20
    EXPECT_EQ(readFile(plik()), expected);
    EXPECT_EQ(plikGrup(tabela), expected);

    // Reading replaces stale contents, puts "" at index 0 and trims outer spaces, so " Hala "
    // reads back as "Hala".
    std::vector<QString> read{"stale"};
    ASSERT_EQ(WczytajGrupy(k, read), WynikGrup::Wczytano);
    EXPECT_EQ(read, std::vector<QString>({"", "Biuro", "Dział A", "Hala", QString(20, 'x')}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Grupy, HeaderCheckAndRecordCount)
{
    struct Case {
        std::string bytes;
        WynikGrup result;
        std::vector<QString> names;
    };
    // Three coded bytes plus 17 spaces make one 20-byte record.
    const std::string rec = textcode::stringXor("Abc") + std::string(17, ' ');
    // Two records, an all-space record read as "", and seven trailing bytes too short for a record
    // give four entries. An empty file, another header and a cut header are invalid and leave
    // {""}.
    const std::vector<Case> cases = {
        {naglowek(), WynikGrup::Wczytano, {""}},
        {naglowek() + rec + rec + std::string(20, ' ') + "1234567", WynikGrup::Wczytano, {"", "Abc", "Abc", ""}},
        {"", WynikGrup::Nieprawidlowy, {""}},
        {std::string("\x15\x00\x00\x00", 4) + rec, WynikGrup::Nieprawidlowy, {""}},
        {"\x14\x00", WynikGrup::Nieprawidlowy, {""}},
    };
    // One Ok is queued for each invalid file's Critical box.
    int expectedBoxes = 0;
    for (const Case& c : cases) {
        writeFile(plik(), c.bytes);
        if (c.result == WynikGrup::Nieprawidlowy) {
            seams.answer(seams::Answer::Ok);
            ++expectedBoxes;
        }
        EXPECT_EQ(WczytajGrupy(k, tabela), c.result);
        EXPECT_EQ(tabela, c.names);
    }
    ASSERT_EQ(static_cast<int>(seams.boxes.size()), expectedBoxes);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowy plik grup.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
}

TEST_F(Grupy, ASaveBegunWithNoFileIsNotUndoneByALaterOne)
{
    // Another program began while there was no file and stopped with its
    // temporary written; this one saves twice, the second time holding the
    // file its first save made.
    testing_support::ZapisWToku inny([&] { return Zapisz(k, {"", "Inna"}); });
    ASSERT_FALSE(inny.tymczasowy().empty());
    ASSERT_TRUE(Zapisz(k, {"", "Biuro"}));
    ASSERT_TRUE(Zapisz(k, {"", "Hala"}));
    // The file holds this program's last save until the other program finishes and writes its own.
    EXPECT_EQ(readFile(plik()), plikGrup({"", "Hala"}));
    EXPECT_TRUE(inny.dokoncz());
    EXPECT_EQ(readFile(plik()), plikGrup({"", "Inna"}));
    // Only the catalogue file is left in GRP, with no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dane("GRP")), fs::directory_iterator{}), 1);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Grupy, MissingFileIsAnEmptyCatalogue)
{
    tabela = {"", "x"};
    // A missing file is not an error; the table is reset to the placeholder alone.
    EXPECT_EQ(WczytajGrupy(k, tabela), WynikGrup::BrakPliku);
    EXPECT_EQ(tabela, std::vector<QString>({""}));
}

TEST_F(Grupy, EmptyTableDeletesAndEmptiedEntriesLeaveTheHeader)
{
    // A table with only the placeholder deletes the lowercase file; blank names afterwards write a
    // header-only GRP.DAT.
    writeFile(plik("grp.dat"), naglowek());
    ASSERT_TRUE(Zapisz(k, {""}));
    EXPECT_FALSE(fs::exists(plik("grp.dat")));
    ASSERT_TRUE(Zapisz(k, {"", "", "  "}));
    EXPECT_EQ(readFile(plik()), naglowek());
}

TEST_F(Grupy, FileUnderAnotherCaseIsReplacedInPlace)
{
    // The existing lowercase spelling is rewritten, and no uppercase file appears.
    writeFile(plik("grp.dat"), naglowek());
    ASSERT_TRUE(Zapisz(k, {"", "A"}));
    EXPECT_EQ(readFile(plik("grp.dat")), naglowek() + textcode::stringXor("A") + std::string(19, ' '));
    EXPECT_FALSE(fs::exists(plik("GRP.DAT")));
}

TEST_F(Grupy, LockedTargetKeepsTheOldFile)
{
    const std::string old = naglowek() + textcode::stringXor("Stara") + std::string(15, ' ');
    writeFile(plik(), old);
    // InnyProgram holds the file, so all six tries fail with five waits between them, and two
    // Critical boxes follow.
    InnyProgram inny(plik());
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(Zapisz(k, {"", "Nowa"}));
    EXPECT_EQ(readFile(plik()), old);
    EXPECT_EQ(clock.sleeps, 5u);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text,
              "Plik dane grup jest zablokowana przez inny program.\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.");
    EXPECT_EQ(seams.boxes[1].text, "Nieudana próba dostępu do pliku grup.");
    for (const auto& b : seams.boxes)
        EXPECT_EQ(b.icon, seams::Icon::Critical);

    // Nor is it deleted while held.
    seams.answer(seams::Answer::Ok);
    // Deleting while the file is held also fails, with a differently spelled box, and keeps the
    // old bytes.
    EXPECT_FALSE(Zapisz(k, {""}));
    EXPECT_EQ(seams.boxes.back().text, "Nie udana próba dostępu do pliku grup.");
    EXPECT_EQ(readFile(plik()), old);
}

TEST_F(Grupy, FailedWriteKeepsTheOldFile)
{
    const std::string old = naglowek() + textcode::stringXor("Stara") + std::string(15, ' ');
    writeFile(plik(), old);
    // Every write fails with EIO; the hook is removed before the checks so later writes work.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    const bool ok = Zapisz(k, {"", "Nowa"});
    platform::setWriteHook(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(plik()), old);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieudana próba dostępu do pliku grup.");
}

} // namespace
